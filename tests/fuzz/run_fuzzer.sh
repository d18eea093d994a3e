#!/bin/sh
# Runs one fuzzer on a copy of its committed corpus, so that the inputs it
# finds never land in the sources: run_fuzzer.sh FUZZER CORPUS WORKDIR [libFuzzer flags...]
set -eu
fuzzer=$1 corpus=$2 work=$3
shift 3
rm -rf "$work"
mkdir -p "$work"
cp -r "$corpus"/. "$work"/
exec "$fuzzer" -seed=1 -max_len=65536 "$@" "$work"
