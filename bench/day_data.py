#!/usr/bin/python3
"""Writes one calendar in three forms for the day-listing benchmark.

    day_data.py OUT_DIR EVENTS SERIES TASKS CONTACTS YYYY-MM-DD

OUT_DIR/events.ics     every event, task and contact card's events (daybrite-pim import)
OUT_DIR/contacts.vcf   the contacts (daybrite-pim import)
OUT_DIR/calcurse/apts  the events in calcurse's own text format
OUT_DIR/vdir/*.ics     the events one per file (khal)

Times are floating wall-clock times, read in the zone the caller runs every
program in, so all three programs see the same appointments. Events spread
over a year either side of the day; series are daily, weekly or monthly, some
with an end.
"""
import datetime
import os
import random
import sys


def main():
    out, events, series, tasks, contacts, day = sys.argv[1:7]
    events, series, tasks, contacts = int(events), int(series), int(tasks), int(contacts)
    centre = datetime.date.fromisoformat(day)
    rng = random.Random(20261213)
    os.makedirs(os.path.join(out, "calcurse"), exist_ok=True)
    os.makedirs(os.path.join(out, "vdir"), exist_ok=True)
    ics = open(os.path.join(out, "events.ics"), "w", newline="")
    apts = open(os.path.join(out, "calcurse", "apts"), "w")
    ics.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Daybrite//Bench//EN\r\n")
    for i in range(events):
        start_day = centre + datetime.timedelta(days=rng.randint(-365, 365))
        minute = rng.randrange(7 * 60, 20 * 60, 15)
        start = datetime.datetime.combine(start_day, datetime.time()) + datetime.timedelta(minutes=minute)
        end = start + datetime.timedelta(minutes=rng.choice((15, 30, 60, 90)))
        rule = None
        if i < series:
            start = start - datetime.timedelta(days=rng.randint(0, 300))
            end = start + datetime.timedelta(minutes=60)
            freq, code = rng.choice((("DAILY", "D"), ("WEEKLY", "W"), ("WEEKLY", "W"), ("MONTHLY", "M")))
            interval = rng.choice((1, 1, 2, 3))
            until = None
            if rng.random() < 0.3:
                until = start.date() + datetime.timedelta(days=rng.randint(30, 600))
            rule = (freq, code, interval, until)
        write_event(ics, apts, out, i, start, end, rule)
    for i in range(tasks):
        due = centre + datetime.timedelta(days=rng.randint(-30, 60))
        ics.write("BEGIN:VTODO\r\nUID:task-%d@bench\r\nSUMMARY:Task %d\r\nDUE;VALUE=DATE:%s\r\nEND:VTODO\r\n"
                  % (i, i, due.strftime("%Y%m%d")))
    ics.write("END:VCALENDAR\r\n")
    ics.close()
    apts.close()
    with open(os.path.join(out, "contacts.vcf"), "w", newline="") as vcf:
        for i in range(contacts):
            born = datetime.date(1950, 1, 1) + datetime.timedelta(days=rng.randint(0, 365 * 50))
            vcf.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Person%d;Bench;;;\r\nFN:Bench Person%d\r\nBDAY:%s\r\n"
                      "UID:contact-%d@bench\r\nEND:VCARD\r\n" % (i, i, born.isoformat(), i))


def write_event(ics, apts, out, i, start, end, rule):
    lines = ["BEGIN:VEVENT", "UID:event-%d@bench" % i, "SUMMARY:Event %d" % i,
             "DTSTART:" + start.strftime("%Y%m%dT%H%M%S"), "DTEND:" + end.strftime("%Y%m%dT%H%M%S")]
    recurrence = ""
    if rule:
        freq, code, interval, until = rule
        text = "RRULE:FREQ=%s;INTERVAL=%d" % (freq, interval)
        recurrence = " {%d%s" % (interval, code)
        if until:
            text += ";UNTIL=" + until.strftime("%Y%m%d") + "T235959"
            recurrence += " -> " + until.strftime("%m/%d/%Y")
        recurrence += "}"
        lines.append(text)
    lines.append("END:VEVENT")
    block = "\r\n".join(lines) + "\r\n"
    ics.write(block)
    with open(os.path.join(out, "vdir", "event-%d.ics" % i), "w", newline="") as one:
        one.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Daybrite//Bench//EN\r\n" + block +
                  "END:VCALENDAR\r\n")
    apts.write("%s @ %s -> %s @ %s%s |Event %d\n" % (start.strftime("%m/%d/%Y"), start.strftime("%H:%M"),
                                                    end.strftime("%m/%d/%Y"), end.strftime("%H:%M"),
                                                    recurrence, i))


if __name__ == "__main__":
    main()
