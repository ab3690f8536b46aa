#!/usr/bin/python3
"""Writes the calendars of the history-scale benchmark, fast, as iCalendar
and vCard files for daybrite-pim import.

    history_data.py OUT_DIR KIND EVENTS YYYY-MM-DD

KIND is one of
  base     a small device: EVENTS events (a tenth of them series) within a
           year either side of the day, a few tasks and contacts
  history  EVENTS events in 2001-2025 (one-off, and weekly series that end
           in those years), EVENTS/5 completed tasks due then, EVENTS/10
           contacts whose birthdays and anniversaries keep clear of the
           five weeks around the day: nothing of it shows near the day
  dense    EVENTS current events within a year either side of the day (one
           in a hundred a series), EVENTS/5 tasks (four in five completed),
           EVENTS/10 contacts
  vdir     EVENTS one-event files in OUT_DIR/vdir (a collection to sync)

OUT_DIR/events.ics and OUT_DIR/contacts.vcf are written for all but vdir.
Times are floating wall-clock times.
"""
import datetime
import os
import random
import sys

STAMP = "20260101T000000Z"


def event(uid, start, minutes, rule=None):
    end = start + datetime.timedelta(minutes=minutes)
    text = ("BEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:%s\r\nSUMMARY:Event %s\r\nDTSTART:%s\r\nDTEND:%s\r\n"
            % (uid, STAMP, uid, start.strftime("%Y%m%dT%H%M%S"), end.strftime("%Y%m%dT%H%M%S")))
    if rule:
        text += "RRULE:" + rule + "\r\n"
    return text + "END:VEVENT\r\n"


def task(uid, due, complete):
    return ("BEGIN:VTODO\r\nUID:%s\r\nDTSTAMP:%s\r\nSUMMARY:Task %s\r\nDUE;VALUE=DATE:%s\r\n%sEND:VTODO\r\n"
            % (uid, STAMP, uid, due.strftime("%Y%m%d"), "STATUS:COMPLETED\r\n" if complete else ""))


def card(uid, name, born, married):
    text = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:%s;Person;;;\r\nFN:Person %s\r\nUID:%s\r\nBDAY:%s\r\n" % (
        name, name, uid, born.isoformat())
    if married:
        text += "ANNIVERSARY:%s\r\n" % married.isoformat()
    return text + "END:VCARD\r\n"


def at(day, rng):
    return datetime.datetime.combine(day, datetime.time()) + datetime.timedelta(minutes=rng.randrange(7 * 60, 20 * 60, 15))


def clear_of(centre, rng, first_year, years):
    """A date in [first_year, first_year + years) whose month and day keep five
    weeks away from the centre's."""
    while True:
        d = datetime.date(first_year, 1, 1) + datetime.timedelta(days=rng.randrange(365 * years))
        if d.month == 2 and d.day == 29:
            continue
        this_year = datetime.date(centre.year, d.month, d.day)
        distance = abs((this_year - centre).days)
        if min(distance, 366 - distance) > 35:
            return d


def write(out, kind, events, centre, rng):
    ics = open(os.path.join(out, "events.ics"), "w", newline="")
    vcf = open(os.path.join(out, "contacts.vcf"), "w", newline="")
    ics.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Daybrite//Bench//EN\r\n")
    chunk = []
    if kind == "history":
        first, span = datetime.date(2001, 1, 1), (datetime.date(2025, 12, 1) - datetime.date(2001, 1, 1)).days
        for i in range(events):
            start = at(first + datetime.timedelta(days=rng.randrange(span)), rng)
            rule = None
            if i % 5 == 0:
                until = start.date() + datetime.timedelta(days=rng.randint(14, 200))
                rule = "FREQ=WEEKLY;UNTIL=%sT235959" % min(until, datetime.date(2025, 12, 31)).strftime("%Y%m%d")
            chunk.append(event("h%d@bench" % i, start, rng.choice((30, 60, 90)), rule))
        for i in range(events // 5):
            chunk.append(task("ht%d@bench" % i, first + datetime.timedelta(days=rng.randrange(span)), True))
        for i in range(events // 10):
            vcf.write(card("hc%d@bench" % i, "History%d" % i, clear_of(centre, rng, 1940, 60),
                           clear_of(centre, rng, 1970, 50) if i % 3 == 0 else None))
    else:
        series_every = 10 if kind == "base" else 100
        tasks, contacts = (max(events // 15, 1), max(events // 15, 1)) if kind == "base" else (events // 5, events // 10)
        for i in range(events):
            start = at(centre + datetime.timedelta(days=rng.randint(-365, 365)), rng)
            rule = None
            if i % series_every == 0:
                start -= datetime.timedelta(days=rng.randint(0, 300))
                rule = "FREQ=%s;INTERVAL=%d" % (rng.choice(("DAILY", "WEEKLY", "WEEKLY", "MONTHLY")),
                                                rng.choice((1, 1, 2, 3)))
            chunk.append(event("%s%d@bench" % (kind, i), start, rng.choice((15, 30, 60, 90)), rule))
        for i in range(tasks):
            due = centre + datetime.timedelta(days=rng.randint(-30, 60))
            chunk.append(task("%st%d@bench" % (kind, i), due, i % 5 != 0))
        for i in range(contacts):
            born = datetime.date(1950, 1, 1) + datetime.timedelta(days=rng.randrange(365 * 50))
            vcf.write(card("%sc%d@bench" % (kind, i), "%s%d" % (kind.capitalize(), i), born, None))
    ics.write("".join(chunk))
    ics.write("END:VCALENDAR\r\n")
    ics.close()
    vcf.close()


def write_vdir(out, events, centre, rng):
    folder = os.path.join(out, "vdir")
    os.makedirs(folder, exist_ok=True)
    for i in range(events):
        start = at(centre + datetime.timedelta(days=rng.randint(-365, 365)), rng)
        with open(os.path.join(folder, "e%d.ics" % i), "w", newline="") as one:
            one.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Daybrite//Bench//EN\r\n" +
                      event("v%d@bench" % i, start, 60) + "END:VCALENDAR\r\n")


def main():
    out, kind, events, day = sys.argv[1:5]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(20261214)
    centre = datetime.date.fromisoformat(day)
    if kind == "vdir":
        write_vdir(out, int(events), centre, rng)
    elif kind in ("base", "history", "dense"):
        write(out, kind, int(events), centre, rng)
    else:
        sys.exit("history_data.py: unknown kind " + kind)


if __name__ == "__main__":
    main()
