#!/usr/bin/env python3
"""Writes a save scope of N objects in the reference host's JSON format.

    python3 tools/make-scope.py N OUT.json [SEED]

The scope is made of groups of five objects: an assembly (a product
reference) with three product instances as its children, then a part (a
product reference without children). Every text field is filled the way a
real scope fills it: random names, versions, maturities, collaborative
spaces, type labels, gels, a lock on three rows out of ten, and a comment
(sometimes on two lines) on a third of the rows. The same N and SEED always
give the same file.
"""

import random
import string
import sys

MATURITIES = ["IN_WORK", "IN_WORK", "IN_WORK", "FROZEN", "RELEASED", "OBSOLETE"]
SPACES = ["Bicycle Design", "Standard Parts", "Powertrain", "Chassis", "Electrical", "Interior"]
GELS = ["", "G1", "G2", "G3", "Mechanical", "Sheet Metal"]
OWNERS = ["anna", "bob", "carl", "dora", "emil", "fritz", "gina", "hugo"]
COMMENTS = [
    "Checked against the supplier's drawing",
    "Mass reduced by 40 g",
    "Replaces the cast version\\nApproved in the design review",
    "Tolerances to be confirmed",
    "Left out: the supplier's model is not final",
]
LETTERS = string.ascii_letters


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write("usage: make-scope.py N OUT.json [SEED]\n")
        return 2
    try:
        n = int(argv[1])
        seed = int(argv[3]) if len(argv) == 4 else 20240611
    except ValueError:
        sys.stderr.write("make-scope.py: N and SEED are integers\n")
        return 2
    if n < 0:
        sys.stderr.write("make-scope.py: N must not be negative\n")
        return 2
    rnd = random.Random(seed + n)
    choice = rnd.choice
    rand = rnd.random

    def name(prefix, k):
        return "%s-%s-%d" % (prefix, "".join(rnd.choices(LETTERS, k=6)), k)

    def entry(oid, otype, oname, icon, type_label, children=None):
        version = choice("ABCDEFGH")
        minor = str(rnd.randint(1, 9))
        fields = [
            '"id": "%s"' % oid,
            '"type": %d' % otype,
            '"name": "%s"' % oname,
            '"icon": "%s"' % icon,
            '"typeLabel": "%s"' % type_label,
            '"version": "%s"' % version,
            '"minorVersion": "%s"' % minor,
            '"revision": "%s.%s"' % (version, minor),
            '"maturity": "%s"' % choice(MATURITIES),
            '"collabSpace": "%s"' % choice(SPACES),
        ]
        gel = choice(GELS)
        if gel:
            fields.append('"gel": "%s"' % gel)
        r = rand()
        if r < 0.1:
            fields.append('"lock": {"owner": "me", "text": "Locked by you"}')
        elif r < 0.3:
            fields.append('"lock": {"owner": "other", "text": "Locked by %s"}' % choice(OWNERS))
        r = rand()
        if r < 0.15:
            fields.append('"new": true')
        elif r < 0.55:
            fields.append('"modified": true')
        elif r < 0.58:
            fields.append('"deleted": true')
        r = rand()
        if r < 0.05:
            fields.append('"newVersion": true')
        elif r < 0.07:
            fields.append('"savedAsNew": true')
        if rand() < 0.33:
            fields.append('"comment": "%s"' % choice(COMMENTS))
        if children:
            fields.append('"children": [%s]' % ", ".join('"%s"' % c for c in children))
        return "    {" + ", ".join(fields) + "}"

    with open(argv[2], "w", encoding="ascii", newline="\n") as out:
        out.write('{\n  "objects": [\n')
        lines = []
        i = 0
        group = 0
        while i < n:
            if n - i >= 4:
                # An assembly and its three instances, ids in scope order.
                kids = ["I%d" % (i + c) for c in (1, 2, 3)]
                lines.append(entry("A%d" % i, 0, name("Asm", group), "I_Product",
                                   "Physical Product", kids))
                for c in (1, 2, 3):
                    lines.append(entry("I%d" % (i + c), 1, name("Inst", group) + ".%d" % c,
                                       "I_Instance", "Product Instance"))
                i += 4
            if i < n:
                lines.append(entry("P%d" % i, 0, name("Prt", group), "I_Product",
                                   "Physical Product"))
                i += 1
            group += 1
            if len(lines) >= 10000:
                out.write(",\n".join(lines))
                out.write(",\n" if i < n else "")
                lines = []
        out.write(",\n".join(lines))
        out.write("\n  ]\n}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
