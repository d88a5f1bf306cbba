#!/usr/bin/env bash
# scripts/mariadb start given a folder whose data folder holds files but no server's tables:
# someone else's, refused with a message naming it, and every file in it kept.
set -uo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
mariadb_script=$top/scripts/mariadb
work=$(mktemp -d)
trap '"$mariadb_script" stop "$work" >/dev/null 2>&1; rm -rf "$work"' EXIT

fingerprint() { (cd "$work/data" && find . -type f -exec md5sum {} + | sort); }

mkdir -p "$work/data/notes"
echo kept >"$work/data/notes/todo.txt"
before=$(fingerprint)
if "$mariadb_script" start "$work" >/dev/null 2>"$work/err"; then
  echo "FAIL start succeeded"
  exit 1
fi
if ! grep -qF "$work/data holds files but no server's tables" "$work/err"; then
  echo "FAIL not named: $(cat "$work/err")"
  exit 1
fi
if [ "$(fingerprint)" != "$before" ]; then
  echo "FAIL the data folder was changed"
  exit 1
fi
echo "PASS a data folder of someone else's is refused and kept"
