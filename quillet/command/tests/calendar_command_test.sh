#!/usr/bin/env bash
# quillet export and import beyond the round trip: where export may write
# (never over todo.db or todo.bk, always whole, "-" for standard output),
# import from standard input, files of several calendars, texts longer than
# an item (refused, or cut with --shorten), time zones, repeating entries
# (unending, and files whose counting would never end), and the folding of
# long lines read back by python3-icalendar.
#   calendar_command_test.sh <quillet command>
set -uo pipefail
Q=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/command_test_lib.sh"
export QUILLET_DIR=$work/data
cd "$work"
ics() { printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\n%bEND:VCALENDAR\r\n' "$1"; }
# An entry with its line ends as escapes, for ics (which writes them).
todo() { printf 'BEGIN:VTODO\\r\\nDUE;VALUE=DATE:%s\\r\\nSUMMARY:%s\\r\\nEND:VTODO\\r\\n' "$1" "$2"; }

"$Q" add 12/24/26 Buy gifts && "$Q" add 12/25/26 Dinner && "$Q" add 12/26/26 Walk || fail "adding items"
"$Q" add 12/27/26 Later || fail "adding the item that makes todo.bk"
cp data/todo.db data.orig && cp data/todo.bk backup.orig

# export "-" and no FILE are standard output: no file named "-" anywhere.
(cd data && "$Q" export - > "$work/dash.ics") || fail "export -"
[ -e data/- ] || [ -e ./- ] && fail "export - wrote a file named -"
grep -q 'SUMMARY:Buy gifts' dash.ics || fail "export - wrote no calendar to standard output"
"$Q" export > plain.ics && diff <(grep -v DTSTAMP dash.ics) <(grep -v DTSTAMP plain.ics) > /dev/null || fail "export - and export differ"

# import - reads standard input: the same items as the file.
QUILLET_DIR=$work/stdin "$Q" import - < dash.ics 2> err.txt || fail "import -: $(cat err.txt)"
cmp -s data/todo.db stdin/todo.db || fail "import - gave another todo.db"

# export never writes over todo.db or todo.bk, by whatever name: refused
# with one line, both files byte-identical.
mkdir -p links && ln -s "$work/data/todo.db" links/to-data && ln "$work/data/todo.db" links/hard-data &&
  ln -s "$work/data/todo.bk" links/to-backup
while IFS='|' read -r from file; do
  (cd "$from" && "$Q" export "$file" > "$work/out.txt" 2> "$work/err.txt"); status=$?
  expect_one_line 1 "export $file from $from"
  grep -q "is the reminder's data file\|is the backup of the reminder's data file" err.txt || fail "export $file: $(cat err.txt)"
  cmp -s data/todo.db data.orig || fail "export $file from $from changed todo.db"
  cmp -s data/todo.bk backup.orig || fail "export $file from $from changed todo.bk"
done <<TABLE
data|todo.db
data|todo.bk
data|./todo.db
data|../data/todo.db
.|$work/data/todo.db
.|data/todo.bk
.|links/to-data
.|links/hard-data
.|links/to-backup
TABLE
[ -L links/to-data ] || fail "the link to todo.db was replaced"
# Before a todo.db exists, its name is refused as well.
QUILLET_DIR=$work/empty run export "$work/empty/todo.db"
expect_one_line 1 "export over a todo.db still to be made"
[ -e empty/todo.db ] && fail "export wrote the todo.db of an empty folder"

# Export writes whole: over a link, the file it stands for (the link stays);
# a failed export, here stopped by a file size limit, leaves the old file and
# no temporary file; one killed by that limit leaves the old file too.
echo old > target.ics && ln -s target.ics link.ics
"$Q" export link.ics && [ -L link.ics ] && grep -q 'BEGIN:VCALENDAR' target.ics || fail "export over a link"
/usr/bin/python3 - "$work/big" <<'PY'
import os, sys
os.makedirs(sys.argv[1])
with open(os.path.join(sys.argv[1], 'todo.db'), 'wb') as f:
    for i in range(40):
        f.write(b'26/12/24 item %04d\r\n' % i)
PY
mkdir -p small && echo old > small/kept.ics
(trap '' XFSZ; ulimit -f 1; QUILLET_DIR=$work/big "$Q" export small/kept.ics 2> "$work/err.txt"); status=$?
expect_one_line 1 "export beyond the file size limit"
[ "$(cat small/kept.ics)" = old ] || fail "a failed export changed the old file: $(head -c 100 small/kept.ics)"
[ "$(ls -A small)" = kept.ics ] || fail "a failed export left files: $(ls -A small)"
# (sh waits for the killed command and says nothing of it.)
QUILLET_DIR=$work/big sh -c 'ulimit -f 1; "$0" export small/kept.ics; true' "$Q" 2> /dev/null
[ "$(cat small/kept.ics)" = old ] || fail "an export killed while writing changed the old file"
QUILLET_DIR=$work/big "$Q" export small/kept.ics && [ "$(grep -c BEGIN:VTODO small/kept.ics)" -eq 40 ] ||
  fail "export over the old file"

# Every VCALENDAR of a file is imported; an entry outside any is counted.
{ ics "$(todo 20261224 one)"; ics "$(todo 20261225 two)"; ics "$(todo 20261226 three)"; printf '%b' "$(todo 20261227 stray)"; } > several.ics
QUILLET_DIR=$work/several "$Q" import several.ics 2> err.txt || fail "import of several calendars: $(cat err.txt)"
[ "$(cat several/todo.db)" = $'26/12/24 one\r\n26/12/25 two\r\n26/12/26 three\r' ] || fail "several calendars: $(cat several/todo.db)"
grep -q '1 entries outside any VCALENDAR left out' err.txt || fail "the stray entry is not counted: $(cat err.txt)"

# A text longer than an item holds (41 characters) refuses the import whole,
# naming the first such entry and how many; --shorten cuts and counts them.
long1=$(printf 'L%.0s' {1..50}) long2=$(printf 'M%.0s' {1..42})
ics "$(todo 20261224 short)$(todo 20261225 "$long1")$(todo 20261226 "$long2")" > long.ics
QUILLET_DIR=$work/long run import long.ics
expect_one_line 1 "import of over-long texts"
grep -q "2 entries have a text longer than the 41 characters of an item, the first: 12/25/26 - LLLL.*nothing imported" err.txt || fail "over-long refusal: $(cat err.txt)"
[ -e long/todo.db ] && fail "a refused import wrote todo.db"
for args in "--shorten long.ics" "long.ics --shorten"; do
  rm -rf long
  eval "set -- $args"
  QUILLET_DIR=$work/long run import "$@"
  [ "$status" -eq 0 ] || fail "import $args: exit $status ($(cat err.txt))"
  [ "$(cat long/todo.db)" = "26/12/24 short"$'\r\n'"26/12/25 ${long1:0:41}"$'\r\n'"26/12/26 ${long2:0:41}"$'\r' ] ||
    fail "import $args: $(cat long/todo.db)"
  grep -q '2 texts cut to 41 characters' err.txt || fail "import $args: the cut texts not counted: $(cat err.txt)"
done

# Time zones: a date-time with a TZID or in UTC is taken in the local day,
# a floating one as it reads. In Auckland 20:00 in Los Angeles is the next
# day already, so a conversion and none give different days.
ics 'BEGIN:VEVENT\r\nDTSTART;TZID=America/Los_Angeles:20261230T200000\r\nSUMMARY:la\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nDTSTART:20261230T230000Z\r\nSUMMARY:utc\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nDTSTART:20261230T200000\r\nSUMMARY:floating\r\nEND:VEVENT\r\n' > zones.ics
TZ=Pacific/Auckland QUILLET_DIR=$work/auckland "$Q" import zones.ics 2> err.txt || fail "import in Auckland: $(cat err.txt)"
[ "$(cat auckland/todo.db)" = $'26/12/30 floating\r\n26/12/31 la\r\n26/12/31 utc\r' ] || fail "days in Auckland: $(cat auckland/todo.db)"
TZ=America/Los_Angeles QUILLET_DIR=$work/la "$Q" import zones.ics 2> err.txt || fail "import in Los Angeles"
[ "$(cat la/todo.db)" = $'26/12/30 floating\r\n26/12/30 la\r\n26/12/30 utc\r' ] || fail "days in Los Angeles: $(cat la/todo.db)"

# Repeating entries: an unending rule is said as such; counts are exact
# where counting ends, "at least" where the file's budget stopped it; a file
# of 30,000 rules of 99,999 occurrences each is imported and reported.
while IFS='|' read -r rule want; do
  ics "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20261201\r\nRRULE:$rule\r\nSUMMARY:r\r\nEND:VEVENT\r\n" > rule.ics
  rm -rf rule && QUILLET_DIR=$work/rule run import rule.ics
  [ "$status" -eq 0 ] || fail "RRULE:$rule: exit $status ($(cat err.txt))"
  grep -q "$want" err.txt || fail "RRULE:$rule: expected '$want': $(cat err.txt)"
  [ "$(cat rule/todo.db)" = $'26/12/01 r\r' ] || fail "RRULE:$rule imported as $(cat rule/todo.db)"
done <<'TABLE'
FREQ=WEEKLY|1 repeating entries imported once, 1 of them unending (not counted); 0 later occurrences left out$
FREQ=DAILY;COUNT=5|1 repeating entries imported once; 4 later occurrences left out$
FREQ=DAILY;UNTIL=99991231|1 repeating entries imported once; at least [0-9]* later occurrences left out (counting stopped there)$
TABLE
/usr/bin/python3 - many.ics <<'PY'
import sys
entry = "BEGIN:VTODO\r\nDTSTART:20261201T000000\r\nRRULE:FREQ=SECONDLY;COUNT=99999\r\nSUMMARY:x\r\nEND:VTODO\r\n"
open(sys.argv[1], "w", newline="").write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + entry * 30000 + "END:VCALENDAR\r\n")
PY
QUILLET_DIR=$work/many run import many.ics
[ "$status" -eq 0 ] || fail "import of 30,000 long rules: exit $status ($(cat err.txt))"
grep -q '30000 repeating entries imported once; at least [0-9]* later occurrences left out' err.txt ||
  fail "30,000 long rules: $(cat err.txt)"

# Folding: a summary of 41 two-byte characters is a line longer than 75
# octets, folded; python3-icalendar reads the text back whole.
e41=$(printf 'é%.0s' {1..41})
QUILLET_DIR=$work/fold "$Q" add 12/24/26 "$e41" && QUILLET_DIR=$work/fold "$Q" export fold.ics || fail "export of a long text"
LC_ALL=C awk '{ sub(/\r$/, ""); if (length($0) > 75) bad = 1 } END { exit bad }' fold.ics || fail "a line longer than 75 octets"
grep -q $'^ ' fold.ics || fail "no folded line: $(cat fold.ics)"
/usr/bin/python3 - fold.ics "$e41" <<'PY' || fail "python3-icalendar reads the folded text otherwise"
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
got = [str(t['SUMMARY']) for t in cal.walk('VTODO')]
assert got == [sys.argv[2]], got
PY

finish "quillet export and import"
