#!/usr/bin/python3
"""The keys in drive(1) and docs/players.md are the players' key table, as
`drive keys` lists it: every key, what it does and the players that take it,
and no key the players do not have.

    check_keys_documented.py DRIVE MANUAL_PAGE DOCS_PAGE
"""
import re
import subprocess
import sys


def listed(drive):
    out = subprocess.run([drive, "keys"], check=True, capture_output=True, text=True).stdout
    rows = {tuple(re.split(r"\s{2,}", line.strip())) for line in out.splitlines() if line.strip()}
    if not rows or any(len(row) != 3 for row in rows):
        sys.exit(f"drive keys lists no keys, or lines that are not KEY  ACTION  PLAYERS:\n{out}")
    return rows


def in_manual(path):
    """The .TP items of the KEYS section: .B KEY, then 'action (players)'."""
    text = open(path, encoding="utf-8").read()
    section = re.search(r"^\.SH KEYS\n(.*?)(?=^\.SH )", text, re.S | re.M)
    if not section:
        return set()
    rows = set()
    for key, line in re.findall(r"^\.TP\n\.B (\S+)\n(.*)$", section.group(1), re.M):
        match = re.fullmatch(r"(.*) \((.*)\)", line.replace("\\-", "-"))
        rows.add((key.replace("\\-", "-"), *(match.groups() if match else (line, ""))))
    return rows


def in_docs(path):
    """The rows of the table under '## Keys': | `KEY` | action | players |."""
    text = open(path, encoding="utf-8").read()
    section = re.search(r"^## Keys\n(.*?)(?=^## |\Z)", text, re.S | re.M)
    if not section:
        return set()
    return {tuple(cell.strip() for cell in (key, action, players))
            for key, action, players in re.findall(r"^\| `([^`]+)` \|([^|]*)\|([^|]*)\|$", section.group(1), re.M)}


def main():
    drive, manual, docs = sys.argv[1:]
    keys = listed(drive)
    failures = 0
    for name, found in (("drive(1), section KEYS", in_manual(manual)), ("docs/players.md, ## Keys", in_docs(docs))):
        for row in sorted(keys - found):
            print(f"FAIL: {name} lacks {row}")
            failures += 1
        for row in sorted(found - keys):
            print(f"FAIL: {name} has {row}, which drive keys does not list")
            failures += 1
    if failures:
        sys.exit(1)
    print(f"ok: drive(1) and docs/players.md list the {len(keys)} keys of drive keys")


main()
