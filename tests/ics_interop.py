"""The exported iCalendar file read by real calendar software: Python's icalendar module and,
when installed, khal (imported into a calendar in a temporary home, then listed).

Usage: ics_interop.py KELVARA_CLI. Exits 77 (skipped) when the icalendar module is missing.
"""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import icalendar
except ImportError:
    print("python3-icalendar is not installed: skipped")
    sys.exit(77)

CLI = sys.argv[1]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED:", what)


def run(args, env, **kw):
    return subprocess.run(args, env=env, check=True, capture_output=True, text=True, **kw)


# One entry per recurrence rule, and the Gregorian days they must fall on in 2022..2025.
ENTRIES = [
    (["妈妈生日", "--lunar", "8-15", "--kind", "生日"],
     ["2022-09-10", "2023-09-29", "2024-09-17", "2025-10-06"]),
    # 腊月三十 falls on 廿九 in years whose 腊月 is short: always the last day of the year.
    (["年三十", "--lunar", "12-30"], ["2022-01-31", "2023-01-21", "2024-02-09", "2025-01-28"]),
    # In the leap month where the year has it (2023), else in the ordinary month.
    (["闰二月初一", "--lunar", "闰2-1"], ["2022-03-03", "2023-03-22", "2024-03-10", "2025-02-28"]),
    # Twice in 2022, never in 2023.
    (["腊月初五", "--lunar", "12-5", "--kind", "忌日"],
     ["2022-01-07", "2022-12-27", "2024-01-15", "2025-01-04"]),
    (["闰日", "--solar", "2-29"], ["2022-02-28", "2023-02-28", "2024-02-29", "2025-02-28"]),
    (["晚辈", "--lunar", "8-15", "--year", "2024"], ["2024-09-17", "2025-10-06"]),
]

home = tempfile.mkdtemp(prefix="kelvara_ics_")
try:
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), TZ="UTC", LANG="C.UTF-8")
    expected = set()
    for args, dates in ENTRIES:
        run([CLI, "anniv", "add"] + args, env)
        expected |= {(d, args[0]) for d in dates}

    # Only the anniversaries: exactly the expected events.
    text = run([CLI, "ics", "2022", "2025", "--anniversaries"], env).stdout
    cal = icalendar.Calendar.from_ical(text)
    check(str(cal.get("VERSION")) == "2.0", "VERSION 2.0")
    events = cal.walk("VEVENT")
    got = set()
    uids = set()
    for ev in events:
        start = ev.decoded("DTSTART")
        check(type(start) is datetime.date, f"all-day DTSTART for {ev.get('SUMMARY')}")
        check(ev.decoded("DTEND") == start + datetime.timedelta(days=1), "one-day event")
        check(str(ev.get("DESCRIPTION")).startswith("农历"), "lunar date in the description")
        uids.add(str(ev.get("UID")))
        got.add((start.isoformat(), str(ev.get("SUMMARY"))))
    check(len(uids) == len(events), "UIDs are unique")
    check(got == expected, f"anniversary days: missing {sorted(expected - got)}, "
                           f"extra {sorted(got - expected)}")
    mid_autumn = [ev for ev in events if str(ev.get("SUMMARY")) == "妈妈生日"]
    check(all(str(ev.get("DESCRIPTION")) == "农历八月十五" for ev in mid_autumn),
          "description 农历八月十五")

    # Reminders as alarms at 09:00: 生日 and 忌日 3 days before by default, 纪念日 on the day.
    def alarms(summary):
        return [(str(a.get("ACTION")), a.decoded("TRIGGER"), str(a.get("DESCRIPTION")))
                for ev in events if str(ev.get("SUMMARY")) == summary for a in ev.walk("VALARM")]
    nine = datetime.timedelta(hours=9)
    check(alarms("妈妈生日") == [("DISPLAY", nine - datetime.timedelta(days=3),
                                  "3天后：妈妈生日")] * 4, f"妈妈生日 alarms {alarms('妈妈生日')}")
    check(alarms("年三十") == [("DISPLAY", nine, "今天：年三十")] * 4,
          f"年三十 alarms {alarms('年三十')}")
    run([CLI, "anniv", "add", "静默", "--solar", "3-3", "--remind", "none"], env)
    quiet = icalendar.Calendar.from_ical(
        run([CLI, "ics", "2022", "2022", "--anniversaries"], env).stdout)
    check([len(ev.walk("VALARM")) for ev in quiet.walk("VEVENT")
           if str(ev.get("SUMMARY")) == "静默"] == [0], "no alarm for 不提醒")

    # Everything for ten years parses too, with the festivals and terms on their days.
    full = icalendar.Calendar.from_ical(run([CLI, "ics", "2025", "2034"], env).stdout)
    days = {(ev.decoded("DTSTART").isoformat(), str(ev.get("SUMMARY")))
            for ev in full.walk("VEVENT")}
    for item in [("2025-01-29", "春节"), ("2025-10-06", "中秋节"), ("2025-12-21", "冬至"),
                 ("2034-02-19", "春节"), ("2030-06-05", "端午节")]:
        check(item in days, f"{item} in the ten-year export")

    # Holidays: the program's own days, and 2027 from a user's holiday file.
    holidays_tsv = os.path.join(home, "data", "kelvara", "holidays.tsv")
    os.makedirs(os.path.dirname(holidays_tsv), exist_ok=True)
    with open(holidays_tsv, "w", encoding="utf-8") as f:
        f.write("notice\t2027\t国务院办公厅关于2027年部分节假日安排的通知\n"
                "2027-02-05\t春节\t休\n2027-02-06\t春节\t休\n2027-02-20\t春节\t班\n")
    holiday_text = run([CLI, "ics", "2025", "2027", "--holidays"], env).stdout
    holiday_events = icalendar.Calendar.from_ical(holiday_text).walk("VEVENT")
    holiday_days = {(ev.decoded("DTSTART").isoformat(), str(ev.get("SUMMARY")))
                    for ev in holiday_events}
    check(len({str(ev.get("UID")) for ev in holiday_events}) == len(holiday_events),
          "holiday UIDs are unique")
    want_holidays = {("2027-02-05", "春节 休"), ("2027-02-06", "春节 休"),
                     ("2027-02-20", "春节 调休上班"), ("2025-01-28", "春节 休"),
                     ("2025-01-26", "春节 调休上班"), ("2025-10-08", "国庆节、中秋节 休")}
    check(want_holidays <= holiday_days,
          f"holiday events: missing {sorted(want_holidays - holiday_days)}")

    khal = shutil.which("khal")
    if khal is None:
        print("khal is not installed: khal part skipped")
    else:
        ics = os.path.join(home, "anniversaries.ics")
        with open(ics, "w", encoding="utf-8") as f:
            f.write(text)
        os.makedirs(os.path.join(home, "config", "khal"))
        os.makedirs(os.path.join(home, "cal"))
        with open(os.path.join(home, "config", "khal", "config"), "w") as f:
            f.write(f"""[calendars]
[[kelvara]]
path = {home}/cal
type = calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
default_timezone = UTC
local_timezone = UTC
""")
        run([khal, "import", "--batch", "-a", "kelvara", ics], env, timeout=300)
        # Importing the same file again updates the events instead of adding copies.
        run([khal, "import", "--batch", "-a", "kelvara", ics], env, timeout=300)
        out = run([khal, "list", "--format", "{start-date}\t{title}", "--day-format", "",
                   "2022-01-01", "2025-12-31"], env, timeout=120).stdout
        listed = [tuple(line.split("\t")) for line in out.splitlines() if "\t" in line]
        check(len(listed) == len(expected), f"khal lists {len(listed)} events, "
                                             f"want {len(expected)}")
        check(set(listed) == expected,
              f"khal days: missing {sorted(expected - set(listed))}, "
              f"extra {sorted(set(listed) - expected)}")
        # khal keeps the alarms: every event of the anniversaries has one.
        out = run([khal, "list", "--format", "{title}\t{alarm-symbol}", "--day-format", "",
                   "2022-01-01", "2025-12-31"], env, timeout=120).stdout
        with_alarm = [line for line in out.splitlines() if line.split("\t")[-1].strip()]
        check(len(with_alarm) == len(expected),
              f"khal shows {len(with_alarm)} events with an alarm, want {len(expected)}")

        # The holidays import too; a changed day replaces its event (same UID) on import.
        holiday_ics = os.path.join(home, "holidays.ics")
        with open(holiday_ics, "w", encoding="utf-8") as f:
            f.write(holiday_text)
        run([khal, "import", "--batch", "-a", "kelvara", holiday_ics], env, timeout=300)
        with open(holidays_tsv, "a", encoding="utf-8") as f:
            f.write("notice\t2027\t更正\n2027-02-06\t春节\t班\n")
        with open(holiday_ics, "w", encoding="utf-8") as f:
            f.write(run([CLI, "ics", "2027", "2027", "--holidays"], env).stdout)
        run([khal, "import", "--batch", "-a", "kelvara", holiday_ics], env, timeout=300)
        out = run([khal, "list", "--format", "{start-date}\t{title}", "--day-format", "",
                   "2027-02-01", "2027-02-28"], env, timeout=120).stdout
        listed = sorted(tuple(line.split("\t")) for line in out.splitlines() if "\t" in line)
        check(listed == [("2027-02-05", "春节 休"), ("2027-02-06", "春节 调休上班"),
                         ("2027-02-20", "春节 调休上班")],
              f"khal lists the 2027 holidays as {listed}")
        out = run([khal, "list", "--format", "{start-date}\t{title}", "--day-format", "",
                   "2025-01-26", "2025-01-29"], env, timeout=120).stdout
        check("2025-01-26\t春节 调休上班" in out and "2025-01-28\t春节 休" in out,
              f"khal lists the 2025 春节: {out!r}")
finally:
    shutil.rmtree(home, ignore_errors=True)

print(f"{len(failures)} failed" if failures else "ics interop: all checks passed")
sys.exit(1 if failures else 0)
