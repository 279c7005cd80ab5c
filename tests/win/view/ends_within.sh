#!/bin/sh
# Runs a program that closes the main window of the program under test and
# prints the moment it did ("close posted at unix ms N"), then checks that
# the program's process ended within LIMIT milliseconds of that moment.
# Usage: ends_within.sh LIMIT PROGRAM [ARGUMENTS...]
limit=$1
shift
out=$(mktemp)
"$@" >"$out"
rc=$?
end=$(date +%s%3N)
cat "$out"
closed=$(sed -n 's/^close posted at unix ms \([0-9]*\).*/\1/p' "$out" | tail -n 1)
rm -f "$out"
[ "$rc" -eq 0 ] || exit "$rc"
if [ -z "$closed" ]; then
  echo "FAILED: no close was posted"
  exit 1
fi
took=$((end - closed))
echo "the process ended $took ms after the close"
if [ "$took" -gt "$limit" ]; then
  echo "FAILED: the process must end within $limit ms of the close"
  exit 1
fi
