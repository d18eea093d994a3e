#!/usr/bin/env bash
# The board server's figures, on loopback (not part of the tests' pass or fail):
#   1. verification cost: CPU ms a replay takes per game minute (runner --verify-run
#      on runs the bot records);
#   2. submissions verified per core per second (wrk posting to runner-server with
#      one verifier worker per core given);
#   3. board reads per second (wrk on top and around, a board of BOARD entries).
# Everything is bounded: RUNS recordings, SECONDS of load per wrk run.
#
#   bench/server_load.sh [BUILD_DIR]      (default build/release)
#   RUNS=4 LOAD_SECONDS=10 WORKERS=2 BOARD=10000 CONNECTIONS=8 bench/server_load.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${RUNS:-4}
seconds=${LOAD_SECONDS:-10}
workers=${WORKERS:-2}
board=${BOARD:-10000}
connections=${CONNECTIONS:-8}
runner=$build/runner
server=$build/runner-server
for tool in wrk python3; do
  command -v $tool >/dev/null || { echo "server_load: $tool is missing (scripts/deps)" >&2; exit 1; }
done
[ -x "$runner" ] && [ -x "$server" ] || { echo "server_load: build $build first (runner, runner-server)" >&2; exit 1; }

work=$(mktemp -d /tmp/runner-load-XXXXXX)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
today=$(date -u +%F)

echo "== 1. verification cost ($runs runs of the bot, today's track)"
total_cpu=0
total_minutes=0
for seed in $(seq 1 "$runs"); do
  "$runner" --headless --autoplay --weekly-run "$work/run$seed.json" --date "$today" --seed "$seed" \
    --bot-misses 0.2 --seconds 1800 >/dev/null 2>&1
  /usr/bin/time -f "%U %S" -o "$work/time$seed" "$runner" --verify-run "$work/run$seed.json" >"$work/verdict$seed" 2>/dev/null || true
  read -r user sys <"$work/time$seed"
  steps=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['steps'])" "$work/run$seed.json")
  python3 - "$user" "$sys" "$steps" "$(cat "$work/verdict$seed")" <<'PY'
import json, sys
user, sys_, steps, verdict = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3]), json.loads(sys.argv[4])
minutes = steps / 60 / 60
print(f"  run of {minutes:5.2f} game min: {1000*(user+sys_):7.1f} CPU ms, {1000*(user+sys_)/minutes:7.1f} CPU ms per game minute, match={verdict.get('match')}")
PY
  total_cpu=$(python3 -c "print($total_cpu + $user + $sys)")
  total_minutes=$(python3 -c "print($total_minutes + $steps / 3600)")
done
python3 -c "print(f'  overall: {1000*$total_cpu/$total_minutes:.1f} CPU ms per game minute ({$total_minutes:.2f} game minutes replayed)')"

start_server() {  # DB, extra flags...
  local db=$1; shift
  "$server" --listen 127.0.0.1:0 --db "$db" --install-rate 0 --address-rate 0 --read-rate 0 \
    "$@" >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  for _ in $(seq 1 100); do
    grep -q "listening on" "$work/server.out" 2>/dev/null && break
    sleep 0.05
  done
  port=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$work/server.out")
  [ -n "$port" ] || { echo "server_load: runner-server did not start" >&2; cat "$work/server.err" >&2; exit 1; }
}
stop_server() { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=; }

echo "== 2. submissions verified ($workers workers, $seconds s of wrk)"
start_server "$work/verify.sqlite" --workers "$workers" --queue 64
python3 - "$work/run1.json" >"$work/post.lua" <<'PY'
import json, sys
run = json.load(open(sys.argv[1]))
body = json.dumps({"install": "0" * 32, "secret": "1" * 64, "name": "load", "run": run}, separators=(",", ":"))
print('wrk.method = "POST"')
print('wrk.headers["Content-Type"] = "application/json"')
print("wrk.body = " + json.dumps(body))
print('done = function(summary, latency, requests) io.write(string.format("  statuses: %d requests, %d non-2xx\\n", summary.requests, summary.errors.status)) end')
PY
wrk -t1 -c "$workers" -d "${seconds}s" --timeout 60s -s "$work/post.lua" "http://127.0.0.1:$port/v1/runs" | tee "$work/verify.txt" | sed 's/^/  /'
python3 - "$work/verify.txt" "$workers" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
rate = float(re.search(r"Requests/sec:\s*([0-9.]+)", text).group(1))
print(f"  submissions verified: {rate:.2f}/s with {sys.argv[2]} workers = {rate/int(sys.argv[2]):.2f} per core per second")
PY
stop_server

echo "== 3. board reads ($board entries, $connections connections, $seconds s each)"
db=$work/read.sqlite
start_server "$db" --workers 1
stop_server
read -r year week < <(python3 -c "import json,sys; r=json.load(open(sys.argv[1])); print(r['year'], r['week'])" "$work/run1.json")
python3 - "$db" "$board" "$year" "$week" <<'PY'
import sqlite3, sys, random
db, n, year, week = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
c = sqlite3.connect(db)
random.seed(5)
for i in range(n):
    install = f"{i:032x}"
    c.execute("INSERT INTO installs VALUES (?, ?, ?)", (install, "0" * 64, i))
    score, distance = random.randint(0, 20000), random.randint(0, 3000)
    cur = c.execute("INSERT INTO runs (install, name, year, week, score, distance, coins, inputs_digest, run_text, accepted_at)"
                    " VALUES (?, ?, ?, ?, ?, ?, 0, ?, '{}', ?)", (install, f"p{i}", year, week, score, distance, f"{i:016x}", i))
    c.execute("INSERT INTO best VALUES (?, ?, ?, ?, ?, ?, ?, ?)", (install, year, week, cur.lastrowid, f"p{i}", score, distance, i))
c.commit()
PY
start_server "$db" --workers 1
middle=$(printf '%032x' $((board / 2)))
for path in "/v1/board/$year/$week/top?n=10" "/v1/board/$year/$week/around/$middle?n=5"; do
  echo "  GET $path"
  wrk -t2 -c "$connections" -d "${seconds}s" "http://127.0.0.1:$port$path" | grep -E "Requests/sec|Latency|Non-2xx" | sed 's/^/    /'
done
stop_server
