#!/usr/bin/env python3
"""The economy measured by play: days of play by the headless bot, and what
they earn and unlock.

Each simulated day is one start of the game (`runner --headless --autoplay`)
on the same data folder, playing MINUTES of game time, with the seed of the
profile plus the day: the bot's simulated clock starts on 2030-01-01 plus the
seed in days, so consecutive days are consecutive calendar days and the daily
reward's streak goes on. The bot plays as it always does (runs, missions,
the daily reward, the shop: characters, themes and accessories, saving for
the next one, and power-ups and upgrades with what is left; what a day
unlocked is read from the save it leaves); the average player overlooks a share of the
obstacles (--bot-misses), the strong one none.

    python3 tools/balance.py                       # both players, 14 days, the table
    python3 tools/balance.py --days 40 --player average --minutes 15
    python3 tools/balance.py --markdown            # the table as the README shows it
    python3 tools/balance.py --check               # fails unless the goals below hold

The goals (--check): the average player unlocks nothing on day 1, something
new (a character, theme or accessory) at least every second day of the
first two weeks, and the last item after a few weeks (day 21 to 42); the
figures come from what the bot did (its purchases and runs as the headless
report lists them), never from a formula.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Share of obstacles each player overlooks (the weaker bot's skill).
PLAYERS = {"average": 0.15, "strong": 0.0}
# Minutes of play a day; the seeds the players start from (different days of the year for each).
DEFAULT_MINUTES = 15
SEEDS = {"average": 100, "strong": 300}
ITEM_KINDS = ("character", "theme", "accessory")


def catalogue(assets):
    """Every item the shop sells: (kind, name) -> (coins, premium)."""
    items = {}

    def walk(node, character):
        if isinstance(node, dict):
            kind = node.get("type")
            if kind == "Character":
                character = node.get("characterName", character)
                if node.get("cost", 0) or node.get("premiumCost", 0):
                    items[("character", character)] = (node.get("cost", 0), node.get("premiumCost", 0))
            elif kind == "CharacterAccessories":
                items[("accessory", "%s:%s" % (character, node["accessoryName"]))] = (
                    node.get("cost", 0), node.get("premiumCost", 0))
            for value in node.values():
                walk(value, character)
        elif isinstance(node, list):
            for value in node:
                walk(value, character)

    for folder, _, files in os.walk(assets):
        for f in sorted(files):
            if not f.endswith(".json"):
                continue
            with open(os.path.join(folder, f)) as fh:
                data = json.load(fh)
            if isinstance(data, dict) and "themeData" in data.get("labels", []):
                asset = data["asset"]
                if asset.get("cost", 0) or asset.get("premiumCost", 0):
                    items[("theme", asset["themeName"])] = (asset.get("cost", 0), asset.get("premiumCost", 0))
            # The accessories sit in the character's template, under the root that carries Character.
            for asset in (data.get("assets", []) if isinstance(data, dict) else []):
                template = asset.get("template")
                if not template:
                    continue
                owner = next((c.get("characterName") for c in template.get("components", [])
                              if c.get("type") == "Character"), None)
                if owner:
                    walk(template, owner)
    return items


def play_day(runner, assets, data_dir, seed, minutes, misses):
    args = [runner, "--headless", "--autoplay", "--seconds", str(minutes * 60), "--seed", str(seed),
            "--data-dir", data_dir, "--report", "json", "--bot-misses", str(misses), "--bot-saves"]
    if assets:
        args += ["--assets", assets]
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def profile_of(runner, data_dir):
    out = subprocess.run([runner, "profile", "--data-dir", data_dir], check=True, capture_output=True,
                         text=True).stdout
    return json.loads(out)


def simulate(runner, assets, player, days, minutes, items, until_all):
    """One player's days: a list of dicts, one a day."""
    rows = []
    owned = set()
    last_claim = None
    with tempfile.TemporaryDirectory(prefix="balance-") as data_dir:
        day = 0
        while day < days or (until_all and len(owned) < len(items) and day < until_all):
            day += 1
            report = play_day(runner, assets, data_dir, SEEDS[player] + day, minutes, PLAYERS[player])
            bought = report.get("purchases", [])
            runs = report.get("runs", [])
            prof = profile_of(runner, data_dir)
            # What was unlocked is what the save holds now and did not hold before.
            holds = ({("character", n) for n in prof["characters"]} | {("theme", n) for n in prof["themes"]}
                     | {("accessory", n) for n in prof["characterAccessories"]}) & set(items)
            new = sorted(holds - owned)
            owned |= holds
            daily = os.path.join(data_dir, "daily.json")
            claimed = "-"
            if os.path.exists(daily):
                with open(daily) as fh:
                    d = json.load(fh)
                if d.get("lastDay") != last_claim:
                    last_claim, claimed = d.get("lastDay"), str(d.get("streak"))
            bot = report.get("bot", {})
            rows.append({
                "day": day,
                "runs": len(runs),
                "median": statistics.median([r["distance"] for r in runs]) if runs else 0,
                "earned": sum(r["coins"] for r in runs),
                "premiumPicked": sum(r["premium"] for r in runs),
                "daily": claimed,
                "unlocked": [name for _, name in new],
                "upgrades": sum(1 for p in bought if p.startswith("upgrade:")),
                "owned": len(owned),
                "coins": prof["coins"],
                "premium": prof["premium"],
                "overlooked": bot.get("obstaclesOverlooked", 0),
                "seen": bot.get("obstaclesSeen", 0),
            })
    return rows


def table(player, rows, total, markdown, days):
    head = ["day", "runs", "median m", "coins won", "stars won", "daily", "unlocked", "upgr.", "owned",
            "coins", "stars"]
    lines = []
    if markdown:
        lines.append("| " + " | ".join(head) + " |")
        lines.append("|" + "|".join("---:" if h not in ("unlocked",) else "---" for h in head) + "|")
    else:
        lines.append("%s player (%d items for sale)" % (player, total))
        lines.append("  ".join(h.rjust(9) if h != "unlocked" else h.ljust(36) for h in head))
    for r in rows[:days]:
        cells = [str(r["day"]), str(r["runs"]), "%.0f" % r["median"], str(r["earned"]), str(r["premiumPicked"]),
                 r["daily"], ", ".join(r["unlocked"]) or "-", str(r["upgrades"]), "%d/%d" % (r["owned"], total),
                 str(r["coins"]), str(r["premium"])]
        if markdown:
            lines.append("| " + " | ".join(cells) + " |")
        else:
            lines.append("  ".join(c.rjust(9) if i != 6 else c[:36].ljust(36) for i, c in enumerate(cells)))
    return "\n".join(lines)


def check(rows, total):
    """The goals for the average player; a list of what fails."""
    faults = []
    unlock_days = [r["day"] for r in rows if r["unlocked"]]
    if rows and rows[0]["unlocked"]:
        faults.append("something is unlocked on day 1: %s" % ", ".join(rows[0]["unlocked"]))
    last = 0
    for d in range(1, 15):
        if d in unlock_days:
            last = d
        elif d - last >= 2:
            faults.append("nothing new on days %d and %d" % (d - 1, d))
            last = d  # one fault per gap
    everything = next((r["day"] for r in rows if r["owned"] >= total), None)
    if everything is None:
        faults.append("the last item is not unlocked within %d days" % len(rows))
    elif not 21 <= everything <= 42:
        faults.append("the last item is unlocked on day %d, not after three to six weeks" % everything)
    return faults, everything


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--runner", default=os.path.join(ROOT, "build", "release", "runner"))
    ap.add_argument("--assets", default="", help="content folder (default: the runner's own)")
    ap.add_argument("--player", choices=["average", "strong", "both"], default="both")
    ap.add_argument("--days", type=int, default=14, help="days shown in the table")
    ap.add_argument("--minutes", type=int, default=DEFAULT_MINUTES, help="minutes of play a day")
    ap.add_argument("--until-all", type=int, default=60,
                    help="go on past --days until everything is unlocked, at most this many days (0: no)")
    ap.add_argument("--markdown", action="store_true")
    ap.add_argument("--check", action="store_true", help="exit 1 unless the average player meets the goals")
    a = ap.parse_args()
    items = catalogue(a.assets or os.path.join(ROOT, "assets"))
    players = ["average", "strong"] if a.player == "both" else [a.player]
    with ThreadPoolExecutor(max_workers=len(players)) as pool:
        results = dict(zip(players, pool.map(
            lambda p: simulate(a.runner, a.assets, p, a.days, a.minutes, items, a.until_all), players)))
    ok = True
    for p in players:
        rows = results[p]
        print(("**%s player** (misses %d%% of obstacles, %d minutes a day)\n" if a.markdown else
               "%s player: misses %d%% of obstacles, %d minutes a day")
              % (p.capitalize(), round(PLAYERS[p] * 100), a.minutes))
        print(table(p, rows, len(items), a.markdown, a.days))
        faults, everything = check(rows, len(items))
        seen = sum(r["seen"] for r in rows)
        # The bot reports what it overlooked only when it overlooks any (a full-skill report stays as before).
        looked = ("obstacles overlooked: %d of %d" % (sum(r["overlooked"] for r in rows), seen)) if seen else \
            "no obstacle overlooked"
        print(("\n" if a.markdown else "") + "Everything unlocked on day %s; %s.\n" % (everything or "-", looked))
        if p == "average" and a.check:
            for f in faults:
                print("FAIL: " + f, file=sys.stderr)
            ok = ok and not faults
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
