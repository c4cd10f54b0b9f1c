#!/usr/bin/env bash
# The quillet command: each subcommand, its errors and exit codes (a table),
# the data folder rules, an iCalendar round trip parsed by python3-icalendar,
# foreign conventions and hostile input.
#   command_test.sh <quillet command>
set -uo pipefail
Q=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export QUILLET_DIR=$work/data
cd "$work"

# status | arguments...   (run in order, on one data folder)
while IFS='|' read -r status args; do
  eval "set -- $args"
  "$Q" "$@" > out.txt 2> err.txt; got=$?
  [ "$got" -eq "$status" ] || fail "quillet $args: exit $got, expected $status ($(cat err.txt))"
  if [ "$status" -ne 0 ]; then [ "$(wc -l < err.txt)" -ge 1 ] || fail "quillet $args: no reason on stderr"; fi
done <<'TABLE'
0|--help
0|--version
2|--bogus
2|frobnicate
0|add 12/24/26 Buy gifts
0|add 2026-12-25 Dinner
0|add 12/24/26 Buy gifts
2|add 12/24/26
1|add 13/01/26 x
1|add 02/30/26 x
1|add 2300-01-01 x
1|add 12/24/26 an item text that is far longer than forty one characters
1|delete 12/24/26 Nothing like this
0|delete 2026-12-25 Dinner
2|list a b
2|list 99/99/99
0|list --all
2|import
1|import /nonexistent.ics
TABLE
[ "$(QUILLET_DIR=$work/data "$Q" list 12/24/26)" = "12/24/26 - Buy gifts" ] || fail "list of a day"
[ "$(cat "$work/data/todo.db")" = $'26/12/24 Buy gifts\r' ] || fail "todo.db after the table: $(od -c data/todo.db | head)"

# A folder literally named "-".
mkdir -p elsewhere && (cd elsewhere && QUILLET_DIR=- "$Q" add today dash) && [ -f elsewhere/-/todo.db ] || fail "QUILLET_DIR=- is not the folder named -"

# Another program's todo.db in the current folder is not taken; given as the
# folder, it is refused and left byte-identical.
mkdir -p sqlite && (cd sqlite && /usr/bin/python3 -c "import sqlite3; c=sqlite3.connect('todo.db'); c.execute('create table t(x)'); c.commit()")
cp sqlite/todo.db sqlite.orig
(cd sqlite && QUILLET_DIR=$work/sqlite "$Q" add today x 2> ../err.txt); [ $? -eq 1 ] || fail "add to a SQLite todo.db not refused"
cmp -s sqlite/todo.db sqlite.orig || fail "the SQLite todo.db changed"
[ -e sqlite/todo.bk ] && fail "a todo.bk was made from the SQLite file"
(cd sqlite && unset QUILLET_DIR && XDG_DATA_HOME=$work/xdg "$Q" add today y) && [ -f xdg/quillet/todo.db ] || fail "a SQLite todo.db in the current folder was taken"

# Round trip: export, import into an empty folder, the same todo.db byte for byte.
"$Q" add 01/05/93 "Crème brûlée, a; b\\c" && "$Q" add 12/31/75 Last && "$Q" export cal.ics || fail "export"
QUILLET_DIR=$work/copy "$Q" import cal.ics 2> /dev/null || fail "import of our export"
cmp -s data/todo.db copy/todo.db || fail "round trip differs"
QUILLET_DIR=$work/copy "$Q" export cal2.ics; grep -v DTSTAMP cal.ics > a; grep -v DTSTAMP cal2.ics > b
cmp -s a b || fail "UIDs or content differ between exports of the same items"
/usr/bin/python3 - cal.ics <<'PY' || fail "python3-icalendar disagrees with the export"
import sys, icalendar, datetime
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
got = sorted((str(t['SUMMARY']), t['DUE'].dt) for t in cal.walk('VTODO'))
want = sorted([("Buy gifts", datetime.date(2026, 12, 24)), ("Crème brûlée, a; b\\c", datetime.date(1993, 1, 5)),
               ("Last", datetime.date(2075, 12, 31))])
assert got == want, got
PY

# Text in any language under the UTF-8 code page: todo.db in UTF-8, limits
# in characters, the iCalendar export and import carrying the same text.
greek=$'\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1'                  # Ωμέγα
cyrillic=$'\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82'          # Привет
japanese=$'\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xA7\xE4\xBC\x9A\xE8\xAD\xB0'  # 東京で会議
cake=$'\xF0\x9F\x8E\x82'                                              # 🎂
to=$'\xE6\x9D\xB1'
to41=$(printf "$to%.0s" $(seq 41)); to42=$to41$to
# Each part runs in a subshell of its own settings and hands its count back.
(
  export PLATFORM_CODEPAGE=utf-8 QUILLET_DIR=$work/utf8
  "$Q" add 05/01/26 "$greek" && "$Q" add 05/01/26 "$cyrillic" && "$Q" add 05/01/26 "$japanese" &&
    "$Q" add 05/01/26 "$cake birthday" && "$Q" add 05/02/26 "$to41" || fail "utf-8: add"
  "$Q" add 05/03/26 "$to42" 2> err.txt; [ $? -eq 1 ] || fail "utf-8: 42 characters of Japanese not refused"
  grep -q 'the text is 42 characters' err.txt || fail "utf-8: the refusal counts bytes: $(cat err.txt)"
  printf -v want '26/05/01 %s\r\n26/05/01 %s\r\n26/05/01 %s\r\n26/05/01 %s\r\n26/05/02 %s\r\n' \
    "$greek" "$cyrillic" "$japanese" "$cake birthday" "$to41"
  [ "$(od -An -tx1 "$work/utf8/todo.db")" = "$(printf '%s' "$want" | od -An -tx1)" ] ||
    fail "utf-8: todo.db is not the UTF-8 of the items: $(od -c "$work/utf8/todo.db" | head)"
  [ "$("$Q" list 05/02/26)" = "05/02/26 - $to41" ] || fail "utf-8: list"
  "$Q" export "$work/utf8.ics" || fail "utf-8: export"
  QUILLET_DIR=$work/utf8copy "$Q" import "$work/utf8.ics" 2> /dev/null || fail "utf-8: import of our export"
  cmp -s "$work/utf8/todo.db" "$work/utf8copy/todo.db" || fail "utf-8: round trip differs"
  /usr/bin/python3 - "$work/utf8.ics" "$greek" "$cyrillic" "$japanese" "$cake birthday" "$to41" <<'PY' || fail "utf-8: python3-icalendar disagrees"
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
got = sorted(str(t['SUMMARY']) for t in cal.walk('VTODO'))
assert got == sorted(sys.argv[2:]), got
PY
  # A summary longer than an item's text is cut at 41 characters, whole ones.
  /usr/bin/python3 - "$work/long.ics" "$to42" <<'PY'
import sys, icalendar, datetime
cal = icalendar.Calendar(); cal.add('prodid', '-//test//'); cal.add('version', '2.0')
todo = icalendar.Todo(); todo.add('uid', 'long@test'); todo.add('due', datetime.date(2026, 5, 9)); todo.add('summary', sys.argv[2])
cal.add_component(todo); open(sys.argv[1], 'wb').write(cal.to_ical())
PY
  QUILLET_DIR=$work/long "$Q" import "$work/long.ics" 2> err.txt || fail "utf-8: import of a long summary"
  [ "$(cat "$work/long/todo.db")" = "26/05/09 $to41"$'\r' ] || fail "utf-8: long summary: $(od -c "$work/long/todo.db" | head)"
  grep -q '1 texts cut to 41 characters' err.txt || fail "utf-8: no word of the cut: $(cat err.txt)"
  # A period file: read as Windows-1252, listed as UTF-8, saved as UTF-8
  # with its old bytes in todo.bk.
  mkdir -p "$work/period" && printf '93/12/24 Caf\xe9 5\x80\r\n' > "$work/period/todo.db"
  cp "$work/period/todo.db" "$work/period.orig"
  [ "$(QUILLET_DIR=$work/period "$Q" list 12/24/93)" = $'12/24/93 - Caf\xC3\xA9 5\xE2\x82\xAC' ] || fail "period file: list"
  QUILLET_DIR=$work/period "$Q" add 12/25/93 "$greek" || fail "period file: add"
  [ "$(cat "$work/period/todo.db")" = $'93/12/24 Caf\xC3\xA9 5\xE2\x82\xAC\r\n93/12/25 '"$greek"$'\r' ] ||
    fail "period file: not saved as UTF-8: $(od -c "$work/period/todo.db" | head)"
  cmp -s "$work/period/todo.bk" "$work/period.orig" || fail "period file: todo.bk lost the old bytes"
  exit "$failures"
)
failures=$?
# Under the Windows-1252 code page the file stays 1252; what it cannot
# hold becomes '?', said once.
(
  export PLATFORM_CODEPAGE=1252 QUILLET_DIR=$work/cp1252
  "$Q" add 05/01/26 "Caf"$'\xC3\xA9'" $greek" 2> err.txt || fail "1252: add"
  [ "$(cat "$work/cp1252/todo.db")" = $'26/05/01 Caf\xe9 ?????\r' ] || fail "1252: todo.db: $(od -c "$work/cp1252/todo.db" | head)"
  grep -q "Windows-1252) cannot hold were written as '?'" err.txt || fail "1252: no word of the replacement: $(cat err.txt)"
  "$Q" add 05/02/26 "$(printf 'a%.0s' $(seq 41))" || fail "1252: 41 characters"
  exit "$failures"
)
failures=$?

# Another calendar program's conventions: folded lines, TZID, UTC date-times,
# RRULE, VALARM, CRLF and LF mixed.
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;TZID=Europe/Berlin:20261230T120000\r\nSUMMARY:Fol\r\n ded\r\nRRULE:FREQ=DAILY;COUNT=3\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\nBEGIN:VTODO\nDUE;VALUE=DATE:20270102\nDTSTART;VALUE=DATE:20261201\nSUMMARY:due wins\nEND:VTODO\nBEGIN:VEVENT\nDTSTART:20261231T120000Z\nSUMMARY:utc\nEND:VEVENT\nEND:VCALENDAR\n' > foreign.ics
QUILLET_DIR=$work/foreign "$Q" import foreign.ics 2> err.txt || fail "import of foreign conventions"
[ "$(cat foreign/todo.db)" = $'26/12/30 Folded\r\n26/12/31 utc\r\n27/01/02 due wins\r' ] || fail "foreign import: $(cat foreign/todo.db)"
grep -q '2 later occurrences left out' err.txt || fail "no count of left-out occurrences: $(cat err.txt)"
QUILLET_DIR=$work/foreign "$Q" import foreign.ics 2> err.txt; grep -q '0 added, 3 already present' err.txt || fail "duplicates not skipped"

# Hostile input: refused, nothing written.
head -c 300 cal.ics > truncated.ics
head -c 4096 /bin/sh > binary.ics
{ printf 'BEGIN:VCALENDAR\r\n'; head -c 1048576 /dev/zero | tr '\0' 'x'; printf '\r\nEND:VCALENDAR\r\n'; } > longline.ics
{ printf 'BEGIN:VCALENDAR\r\n'; yes 'X-FILL:xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' | head -c 104857600; printf 'END:VCALENDAR\r\n'; } > huge.ics
printf 'BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' > unbalanced.ics
for f in truncated binary longline huge unbalanced; do
  QUILLET_DIR=$work/hostile "$Q" import $f.ics 2> err.txt; s=$?
  [ $s -eq 1 ] || fail "$f.ics: exit $s"
  grep -q 'nothing imported' err.txt || fail "$f.ics: no clear error: $(cat err.txt)"
  [ -e hostile/todo.db ] && fail "$f.ics: something was written"
done

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "quillet command: all checks passed"
