#!/usr/bin/env bash
# The quillet command: each subcommand, its errors and exit codes (tables),
# the lists it prints, the data folder rules, the limits of todo.db, another
# program's todo.db, an iCalendar round trip parsed by python3-icalendar,
# foreign conventions and hostile input. The iCalendar details are in
# calendar_command_test.sh.
#   command_test.sh <quillet command>
set -uo pipefail
Q=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/command_test_lib.sh"
export QUILLET_DIR=$work/data
cd "$work"
far=$((current_year + 100))

# status | arguments...   (run in order, on one data folder). Every non-zero
# status writes exactly one line on stderr.
while IFS='|' read -r expected args; do
  eval "set -- $args"
  run "$@"
  [ "$status" -eq "$expected" ] || fail "quillet $args: exit $status, expected $expected ($(cat err.txt))"
  if [ "$expected" -ne 0 ]; then [ "$(wc -l < err.txt)" -eq 1 ] || fail "quillet $args: stderr is not one line: $(cat err.txt)"; fi
done <<TABLE
0|--help
0|--version
2|--bogus
2|frobnicate
0|add 12/24/26 Buy gifts
0|add 2026-12-25 Dinner
0|add 12/24/26 Buy gifts
2|add 12/24/26
2|add
2|add --bogus x
1|add 13/01/26 x
1|add 02/30/26 x
1|add 2300-01-01 x
1|add 12/24/26 an item text that is far longer than forty one characters
1|delete 12/24/26 Nothing like this
2|delete 12/24/26
2|delete --bogus x
0|delete 2026-12-25 Dinner
2|list a b
2|list --bogus
1|list 99/99/99
1|list ${far}-01-10
1|list 1850-03-01
0|list --all
2|export a.ics b.ics
2|export --bogus
2|import
2|import a.ics b.ics
2|import --bogus a.ics
2|import --shorten
1|import /nonexistent.ics
TABLE
[ "$(QUILLET_DIR=$work/data "$Q" list 12/24/26)" = "12/24/26 - Buy gifts" ] || fail "list of a day"
[ "$(cat "$work/data/todo.db")" = $'26/12/24 Buy gifts\r' ] || fail "todo.db after the table: $(od -c data/todo.db | head)"

# A DATE is checked alike by every subcommand that takes one: a text that is
# no date, or a date of a year outside the window, is a refusal (1) with one
# line naming the cause, and nothing is written.
cp data/todo.db dates.orig && cp data/todo.bk dates.bk.orig
while IFS='|' read -r date cause; do
  for command in "list" "add" "delete"; do
    if [ "$command" = list ]; then run list "$date"; else run "$command" "$date" some text; fi
    expect_one_line 1 "quillet $command '$date'"
    grep -q "$cause" err.txt || fail "quillet $command '$date': the cause is not '$cause': $(cat err.txt)"
  done
done <<TABLE
99/99/99|not a date
02/30/26|not a date
12/24/2026|not a date
yesterday|not a date
-|not a date
${far}-01-10|the year $far is outside
1850-03-01|the year 1850 is outside
$((current_year - 51))-06-01|the year $((current_year - 51)) is outside
TABLE
cmp -s data/todo.db dates.orig || fail "a refused DATE changed todo.db"
cmp -s data/todo.bk dates.bk.orig || fail "a refused DATE changed todo.bk"
# The edges of the window are days like any other.
run list "$((current_year - 50))-01-01"; [ "$status" -eq 0 ] || fail "the first year of the window refused: $(cat err.txt)"
run list "$((current_year + 49))-12-31"; [ "$status" -eq 0 ] || fail "the last year of the window refused: $(cat err.txt)"

# The lists: a bare list and `list today` are today's items, `list tomorrow`
# tomorrow's, `--due` every item up to today, `--all` all, and a date its
# day; add takes today and tomorrow. Run again if the day changed meanwhile.
check_lists() {
  local folder=$work/lists-$1
  rm -rf "$folder"
  export QUILLET_DIR=$folder
  local before=$(iso_day today)
  "$Q" add "$(mmddyy yesterday)" past && "$Q" add today now && "$Q" add tomorrow next &&
    "$Q" add "$(iso_day '+40 days')" later && "$Q" add today also || fail "adding the items of the lists"
  local y t n l
  y="$(mmddyy yesterday) - past" t="$(mmddyy today)" n="$(mmddyy tomorrow) - next" l="$(mmddyy '+40 days') - later"
  while IFS='|' read -r args want; do
    eval "set -- $args"
    got=$("$Q" "$@" 2> err.txt | tr '\n' ';')
    [ "$got" = "$want" ] || echo "quillet $args: '$got', expected '$want'" >> "$work/list-failures"
  done <<TABLE
list|$t - also;$t - now;
list today|$t - also;$t - now;
list tomorrow|$n;
list $(iso_day yesterday)|$y;
list $(mmddyy '+40 days')|$l;
list --due|$y;$t - also;$t - now;
list --all|$y;$t - also;$t - now;$n;$l;
list $(iso_day '+2 days')|
TABLE
  export QUILLET_DIR=$work/data
  [ "$before" = "$(iso_day today)" ]
}
rm -f "$work/list-failures"
if ! check_lists 1; then rm -f "$work/list-failures"; check_lists 2; fi
[ -s "$work/list-failures" ] && fail "lists: $(cat "$work/list-failures")"

# A folder literally named "-".
mkdir -p elsewhere && (cd elsewhere && QUILLET_DIR=- "$Q" add today dash) && [ -f elsewhere/-/todo.db ] || fail "QUILLET_DIR=- is not the folder named -"

# Another program's todo.db in the current folder is not taken; given as the
# folder, every subcommand refuses it with one line and leaves it
# byte-identical, with no todo.bk and no file exported.
mkdir -p sqlite && (cd sqlite && /usr/bin/python3 -c "import sqlite3; c=sqlite3.connect('todo.db'); c.execute('create table t(x)'); c.commit()")
cp sqlite/todo.db sqlite.orig
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nDUE;VALUE=DATE:20261224\r\nSUMMARY:x\r\nEND:VTODO\r\nEND:VCALENDAR\r\n' > one.ics
while read -r args; do
  eval "set -- $args"
  (cd sqlite && QUILLET_DIR=$work/sqlite "$Q" "$@" > ../out.txt 2> ../err.txt); status=$?
  expect_one_line 1 "quillet $args on a SQLite todo.db"
  grep -q 'not a reminder file' err.txt || fail "quillet $args on a SQLite todo.db: $(cat err.txt)"
  cmp -s sqlite/todo.db sqlite.orig || fail "quillet $args: the SQLite todo.db changed"
  [ -e sqlite/todo.bk ] && fail "quillet $args: a todo.bk was made from the SQLite file"
done <<'TABLE'
add today x
list
list --all
list --due
delete today x
export ../exported.ics
import ../one.ics
TABLE
[ -e exported.ics ] && fail "export of a SQLite todo.db wrote a file"
(cd sqlite && unset QUILLET_DIR && XDG_DATA_HOME=$work/xdg "$Q" add today y) && [ -f xdg/quillet/todo.db ] || fail "a SQLite todo.db in the current folder was taken"

# A todo.db that cannot even be looked at (a link to itself): a refusal
# naming the cause, never the run-time error report; nothing written.
mkdir -p loop && ln -s todo.db loop/todo.db
for args in "list" "add today x" "export $work/loop.ics"; do
  eval "set -- $args"
  QUILLET_DIR=$work/loop run "$@"
  expect_one_line 1 "quillet $args on a link loop"
  grep -q 'cannot read todo.db: path not found' err.txt || fail "quillet $args on a link loop: $(cat err.txt)"
done
[ -L loop/todo.db ] && [ ! -e loop/todo.bk ] && [ ! -e loop.ics ] || fail "a link loop todo.db was written or replaced"

# A todo.db that saving would cut: lines appended with a LF alone (read as
# one line, longer than an item), and UTF-8 text where the code page is
# Windows-1252 (a job started without a UTF-8 locale). Reading works; a
# change is refused with one line naming the cause; nothing written.
mkdir -p appended && printf '27/01/05 dentist\r\n' > appended/todo.db
for i in 1 2 3 4; do echo "27/01/0$i appended by script $i" >> appended/todo.db; done
mkdir -p utf8-text && (cd utf8-text && QUILLET_DIR=$work/utf8-text PLATFORM_CODEPAGE=utf-8 "$Q" add 2027-01-05 \
  "日本語のテキストを二十文字ぐらい書いてみましょうか") || fail "a UTF-8 item was not added"
cp appended/todo.db appended.orig && cp utf8-text/todo.db utf8-text.orig
while IFS='|' read -r folder page cause; do
  for args in "add 2027-01-06 plain" "delete 2027-01-05 dentist"; do
    eval "set -- $args"
    QUILLET_DIR=$work/$folder PLATFORM_CODEPAGE=$page run "$@"
    expect_one_line 1 "quillet $args on the $folder todo.db"
    grep -q "$cause" err.txt || fail "quillet $args on the $folder todo.db: $(cat err.txt)"
    cmp -s "$folder/todo.db" "$folder.orig" || fail "quillet $args changed the $folder todo.db"
    [ -e "$folder/todo.bk" ] && fail "quillet $args made a todo.bk of the $folder todo.db"
  done
  QUILLET_DIR=$work/$folder PLATFORM_CODEPAGE=$page run list --all
  [ "$status" -eq 0 ] && [ -s out.txt ] || fail "quillet list of the $folder todo.db: exit $status ($(cat err.txt))"
done <<'TABLE'
appended|utf-8|end in a line feed alone
utf8-text|1252|holds UTF-8 text
TABLE
# The same UTF-8 file under UTF-8 takes the change.
QUILLET_DIR=$work/utf8-text PLATFORM_CODEPAGE=utf-8 run add 2027-01-06 plain
[ "$status" -eq 0 ] && grep -q 'plain' utf8-text/todo.db && grep -q '日本語のテキストを二十文字ぐらい書いてみましょうか' utf8-text/todo.db ||
  fail "a UTF-8 todo.db under UTF-8: exit $status ($(cat err.txt))"

# The limits of todo.db: at 1000 items an add is refused, and an import that
# would pass 1000 is refused whole; nothing written, no todo.bk.
/usr/bin/python3 - "$work/full" 1000 "$work/almost" 999 <<'PY'
import os, sys
for folder, count in ((sys.argv[1], int(sys.argv[2])), (sys.argv[3], int(sys.argv[4]))):
    os.makedirs(folder)
    with open(os.path.join(folder, 'todo.db'), 'wb') as f:
        for i in range(count):
            f.write(b'26/01/01 item %04d\r\n' % i)
PY
cp full/todo.db full.orig && cp almost/todo.db almost.orig
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nDUE;VALUE=DATE:20261224\r\nSUMMARY:a\r\nEND:VTODO\r\nBEGIN:VTODO\r\nDUE;VALUE=DATE:20261224\r\nSUMMARY:b\r\nEND:VTODO\r\nEND:VCALENDAR\r\n' > two.ics
while IFS='|' read -r folder args; do
  eval "set -- $args"
  QUILLET_DIR=$work/$folder run "$@"
  expect_one_line 1 "quillet $args with $folder todo.db"
  cmp -s "$folder/todo.db" "$folder.orig" || fail "quillet $args changed the $folder todo.db"
  [ -e "$folder/todo.bk" ] && fail "quillet $args made a todo.bk of the $folder todo.db"
done <<'TABLE'
full|add today x
full|import one.ics
almost|import two.ics
TABLE
QUILLET_DIR=$work/almost run import one.ics
[ "$status" -eq 0 ] && [ "$(wc -l < almost/todo.db)" -eq 1000 ] || fail "the 1000th item not imported: $(cat err.txt)"

# Round trip: export, import into an empty folder, the same todo.db byte for
# byte. Two-digit years by the century rule of the current year.
"$Q" add 01/05/93 "Crème brûlée, a; b\\c" && "$Q" add 12/31/75 Last && "$Q" export cal.ics || fail "export"
QUILLET_DIR=$work/copy "$Q" import cal.ics 2> /dev/null || fail "import of our export"
cmp -s data/todo.db copy/todo.db || fail "round trip differs"
QUILLET_DIR=$work/copy "$Q" export cal2.ics; grep -v DTSTAMP cal.ics > a; grep -v DTSTAMP cal2.ics > b
cmp -s a b || fail "UIDs or content differ between exports of the same items"
/usr/bin/python3 - cal.ics "$(full_year 26)" "$(full_year 93)" "$(full_year 75)" <<'PY' || fail "python3-icalendar disagrees with the export"
import sys, icalendar, datetime
y26, y93, y75 = (int(y) for y in sys.argv[2:5])
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
got = sorted((str(t['SUMMARY']), t['DUE'].dt) for t in cal.walk('VTODO'))
want = sorted([("Buy gifts", datetime.date(y26, 12, 24)), ("Crème brûlée, a; b\\c", datetime.date(y93, 1, 5)),
               ("Last", datetime.date(y75, 12, 31))])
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
  # A summary longer than an item's text: 42 characters.
  /usr/bin/python3 - "$work/long.ics" "$to42" <<'PY'
import sys, icalendar, datetime
cal = icalendar.Calendar(); cal.add('prodid', '-//test//'); cal.add('version', '2.0')
todo = icalendar.Todo(); todo.add('uid', 'long@test'); todo.add('due', datetime.date(2026, 5, 9)); todo.add('summary', sys.argv[2])
cal.add_component(todo); open(sys.argv[1], 'wb').write(cal.to_ical())
PY
  # Refused whole unless the import is asked to shorten; either way its
  # characters counted, never cut inside one.
  QUILLET_DIR=$work/long "$Q" import "$work/long.ics" 2> err.txt && fail "utf-8: a long summary imported without --shorten"
  [ -e "$work/long/todo.db" ] && fail "utf-8: the refused import wrote todo.db"
  grep -q "1 entry has a text longer than the 41 characters" err.txt || fail "utf-8: the refusal: $(cat err.txt)"
  iconv -f UTF-8 -t UTF-8 err.txt > /dev/null || fail "utf-8: the refusal cuts a character: $(od -c err.txt | head)"
  QUILLET_DIR=$work/long "$Q" import --shorten "$work/long.ics" 2> err.txt || fail "utf-8: import --shorten of a long summary"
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
# RRULE, VALARM, CRLF and LF mixed. Read in UTC, where the Berlin noon and
# the UTC noon are the days they name.
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;TZID=Europe/Berlin:20261230T120000\r\nSUMMARY:Fol\r\n ded\r\nRRULE:FREQ=DAILY;COUNT=3\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\nBEGIN:VTODO\nDUE;VALUE=DATE:20270102\nDTSTART;VALUE=DATE:20261201\nSUMMARY:due wins\nEND:VTODO\nBEGIN:VEVENT\nDTSTART:20261231T120000Z\nSUMMARY:utc\nEND:VEVENT\nEND:VCALENDAR\n' > foreign.ics
TZ=UTC QUILLET_DIR=$work/foreign "$Q" import foreign.ics 2> err.txt || fail "import of foreign conventions"
[ "$(cat foreign/todo.db)" = $'26/12/30 Folded\r\n26/12/31 utc\r\n27/01/02 due wins\r' ] || fail "foreign import: $(cat foreign/todo.db)"
grep -q '; 2 later occurrences left out$' err.txt || fail "no exact count of left-out occurrences: $(cat err.txt)"
TZ=UTC QUILLET_DIR=$work/foreign "$Q" import foreign.ics 2> err.txt; grep -q '0 added, 3 already present' err.txt || fail "duplicates not skipped"

# Hostile input: refused, nothing written.
head -c 300 cal.ics > truncated.ics
head -c 4096 /bin/sh > binary.ics
{ printf 'BEGIN:VCALENDAR\r\n'; head -c 1048576 /dev/zero | tr '\0' 'x'; printf '\r\nEND:VCALENDAR\r\n'; } > longline.ics
{ printf 'BEGIN:VCALENDAR\r\n'; yes 'X-FILL:xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' | head -c 104857600; printf 'END:VCALENDAR\r\n'; } > huge.ics
printf 'BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' > unbalanced.ics
for f in truncated binary longline huge unbalanced; do
  QUILLET_DIR=$work/hostile run import $f.ics
  expect_one_line 1 "$f.ics"
  grep -q 'nothing imported' err.txt || fail "$f.ics: no clear error: $(cat err.txt)"
  [ -e hostile/todo.db ] && fail "$f.ics: something was written"
done

# Output that cannot be written (a full disk) is a refusal, never success:
# short output and output longer than a buffer alike.
while IFS='|' read -r folder args; do
  eval "set -- $args"
  QUILLET_DIR=$work/$folder "$Q" "$@" > /dev/full 2> err.txt; status=$?
  expect_one_line 1 "quillet $args > /dev/full ($folder)"
  grep -q 'cannot write to standard output' err.txt || fail "quillet $args > /dev/full ($folder): $(cat err.txt)"
done <<'TABLE'
data|--help
data|--version
data|list 12/24/26
data|list --all
full|list --all
full|list --due
data|export
full|export -
TABLE

# A current folder removed before the command runs: where a relative FILE
# lies cannot be known, so it is refused with one line naming the cause and
# nothing read or written (never a file at the root of the file system);
# absolute paths and - work as ever.
probe=quillet-command-test-$$.ics
cp data/todo.db gone.orig
while IFS='|' read -r expected args; do
  eval "set -- $args"
  (mkdir gone && cd gone && rmdir "$work/gone" && exec "$Q" "$@" < "$work/one.ics" > "$work/out.txt" 2> "$work/err.txt")
  status=$?
  if [ "$expected" -eq 0 ]; then
    [ "$status" -eq 0 ] || fail "quillet $args in a removed folder: exit $status ($(cat err.txt))"
    continue
  fi
  expect_one_line "$expected" "quillet $args in a removed folder"
  grep -q "the current folder cannot be found" err.txt || fail "quillet $args in a removed folder: the cause is not named: $(cat err.txt)"
  cmp -s data/todo.db gone.orig || fail "quillet $args in a removed folder changed todo.db"
  [ -e "/$probe" ] && { fail "quillet $args in a removed folder wrote /$probe"; rm -f "/$probe"; }
done <<TABLE
1|export $probe
1|export ./$probe
1|import $probe
1|import --shorten $probe
0|export $work/gone-absolute.ics
0|export -
0|import $work/one.ics
0|import -
0|list --all
TABLE
[ -s gone-absolute.ics ] || fail "export of an absolute path in a removed folder wrote nothing"
rm -f gone

finish "quillet command"
