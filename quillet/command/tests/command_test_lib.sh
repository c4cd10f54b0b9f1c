# Helpers of the quillet command's test scripts (sourced).

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

finish() {
  [ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
  echo "$1: all checks passed"
}

# The year a two-digit year stands for in the current year, by the century
# rule: the year ending in YY from 50 years before the current year to 49
# after it.
current_year=$(date +%Y)
full_year() {
  local earliest=$((current_year - 50))
  local year=$((earliest - earliest % 100 + 10#$1))
  [ "$year" -lt "$earliest" ] && year=$((year + 100))
  echo "$year"
}

# A day as the dialog writes it (MM/DD/YY) and as an item key (YY/MM/DD),
# from a date(1) description such as "today" or "+40 days".
mmddyy() { date -d "$1" +%m/%d/%y; }
iso_day() { date -d "$1" +%Y-%m-%d; }

# Runs the command; the exit status in $status, the output in out.txt and
# err.txt.
run() {
  "$Q" "$@" > out.txt 2> err.txt
  status=$?
}

# A refusal or a usage error: that status and exactly one line on stderr.
expect_one_line() {
  local expected=$1 what=$2
  [ "$status" -eq "$expected" ] || fail "$what: exit $status, expected $expected ($(cat err.txt))"
  [ "$(wc -l < err.txt)" -eq 1 ] || fail "$what: stderr is not one line: $(cat err.txt)"
}
