#!/usr/bin/env python3
"""Generates signing/engine/text/CharsetTables.inc, the byte -> code point tables of the engine's
8-bit character sets and the US-ASCII best-fit pairs.

Sources (all on Debian): the glibc charmaps in /usr/share/i18n/charmaps (package `locales`);
for the two sets glibc has no charmap for, the published vendor mappings as shipped with Debian:
Windows code page 874 from Python's `cp874` codec (Microsoft's published table) and Mac OS Hebrew
from Perl Encode's `MacHebrew` (Apple's published table).

Run once; the output is committed:
    python3 scripts/gen-charsets.py > signing/engine/text/CharsetTables.inc
"""
import codecs
import gzip
import re
import subprocess
import sys
import unicodedata

CHARMAPS = "/usr/share/i18n/charmaps"

# class, names, description, category, source, ascii best fit
SETS = [
    ("TPlMacHebrew", "x-mac-hebrew,10005", "Hebrew (Mac)", "Hebrew", "perl:MacHebrew", True),
    ("TPlVISCII", "viscii,csviscii,viscii1.1-1", "Vietnamese (VISCII)", "South-West Asian", "glibc:VISCII", False),
    ("TPlARMSCII_8", "armscii-8", "Armenian (ARMSCII-8)", "South European", "glibc:ARMSCII-8", True),
    ("TPlGEOSTD8", "geostd8,georgian-ps", "Georgian (GEOSTD8/PS)", "South European", "glibc:GEORGIAN-PS", True),
    ("TPlGeorgianAcademy", "georgian-academy", "Georgian (Academy)", "South European", "glibc:GEORGIAN-ACADEMY", True),
    ("TPlKOI8T", "koi8-t", "Cyrillic/Tajik (KOI8-T)", "Cyrillic", "glibc:KOI8-T", True),
    # KOI8-RU is a different set: its names are not aliases of KOI8-U.
    ("TPlKOI8U", "koi8-u,csKOI8U,koi8u,21866", "Cyrillic/Ukrainian (KOI8-U)", "Cyrillic", "glibc:KOI8-U", True),
    ("TPlKOI8R", "koi8-r,csKOI8R,koi,koi8,koi8r,20866", "Cyrillic (KOI8-R)", "Cyrillic", "glibc:KOI8-R", True),
    ("TPlCP874", "windows-874,cp874,dos-874,ibm874,iso-8859-11,tis-620,874",
     "Thai (ISO-8859-11/TIS-620/Windows-874)", "South-West Asian", "python:cp874", True),
    ("TPlCP869", "dos-869,ibm869,cp869,869", "Greek, Modern (IBM-869)", "South European", "glibc:IBM869", True),
    ("TPlCP866", "dos-866,ibm866,csibm866,cp866,866", "Cyrillic/Russian (IBM-866)", "Cyrillic", "glibc:IBM866", True),
    ("TPlCP862", "dos-862,ibm862,cp862,862", "Hebrew (IBM-862)", "Hebrew", "glibc:IBM862", True),
    ("TPlCP861", "ibm861,cp861,861", "Icelandic (IBM-861)", "Central European", "glibc:IBM861", True),
    ("TPlCP857", "ibm857,cp857,857", "Turkish (IBM-857)", "South European", "glibc:IBM857", True),
    ("TPlCP852", "ibm852,cp852,852", "Central European (IBM-852)", "Central European", "glibc:IBM852", True),
    ("TPlCP850", "ibm850,cp850,850", "Western European (IBM-850)", "Western European", "glibc:IBM850", True),
    ("TPlCP775", "ibm775,cp775,775", "Baltic (IBM-775)", "Central European", "glibc:CP775", True),
    ("TPlCP737", "cp737,737", "Greek (IBM-737)", "South European", "glibc:CP737", True),
    # Code page 500 is EBCDIC.
    ("TPlCP500", "cp500,500", "IBM EBCDIC (International)", "Western European", "glibc:IBM500", False),
    ("TPlCP437", "IBM437,cp437,csPC8,CodePage437,437", "United States (IBM-437)", "United States", "glibc:IBM437", True),
    ("TPlCP1258", "windows-1258,x-cp1258,cp1258,1258", "Vietnamese (Windows-1258)", "South-West Asian", "glibc:CP1258", True),
    ("TPlCP1257", "windows-1257,x-cp1257,cp1257,1257", "Baltic (Windows-1257)", "Central European", "glibc:CP1257", True),
    ("TPlCP1256", "windows-1256,x-cp1256,cp1256,1256", "Arabic (Windows-1256)", "Arabic", "glibc:CP1256", True),
    ("TPlCP1255", "windows-1255,x-cp1255,cp1255,1255", "Hebrew (Windows-1255)", "Hebrew", "glibc:CP1255", True),
    ("TPlCP1254", "windows-1254,x-cp1254,cp1254,1254", "Turkish (Windows-1254)", "South European", "glibc:CP1254", True),
    ("TPlCP1253", "windows-1253,x-cp1253,cp1253,1253", "Greek (Windows-1253)", "South European", "glibc:CP1253", True),
    ("TPlCP1252", "windows-1252,x-cp1252,cp1252,1252", "Western European (Windows-1252)", "Western European", "glibc:CP1252", True),
    ("TPlCP1251", "windows-1251,x-cp1251,cp1251,1251", "Cyrillic (Windows-1251)", "Cyrillic", "glibc:CP1251", True),
    ("TPlCP1250", "windows-1250,x-cp1250,cp1250,1250", "Central European (Windows-1250)", "Central European", "glibc:CP1250", True),
    ("TPlISO_8859_16", "iso-8859-16,iso_8859-16:2001,iso_8859-16", "Romanian (ISO-8859-16)", "South European", "glibc:ISO-8859-16", True),
    ("TPlISO_8859_15", "iso-8859-15,iso_8859-15:1998,iso_8859-15,latin9,l9", "Western European (ISO-8859-15)", "Western European", "glibc:ISO-8859-15", True),
    ("TPlISO_8859_14", "iso-8859-14,iso_8859-14:1998,iso_8859-14,latin8,l8", "Celtic (ISO-8859-14)", "Western European", "glibc:ISO-8859-14", True),
    ("TPlISO_8859_13", "iso-8859-13,iso_8859-13:1998,iso_8859-13,latin7,l7", "Baltic (ISO-8859-13)", "Central European", "glibc:ISO-8859-13", True),
    ("TPlISO_8859_10", "iso-8859-10,iso_8859-10:1992,iso-ir-157,iso_8859-10,latin6,l6,csisolatin6", "Nordic (ISO-8859-10)", "Central European", "glibc:ISO-8859-10", True),
    # latin5 / l5 / csISOLatin5 are names of ISO-8859-9 (not of the Cyrillic ISO-8859-5).
    ("TPlISO_8859_9", "iso-8859-9,ISO_8859-9,ISO_8859-9:1989,iso-ir-148,latin5,l5,csISOLatin5,28599", "Turkish (ISO-8859-9)", "South European", "glibc:ISO-8859-9", True),
    ("TPlISO_8859_8", "iso-8859-8,csISOLatinHebrew,hebrew,ISO_8859-8,ISO_8859-8:1988,iso-ir-138,visual,28598", "Hebrew-Visual (ISO-8859-8)", "Hebrew", "glibc:ISO-8859-8", True),
    ("TPlISO_8859_8i", "iso-8859-8-i,logical,38598", "Hebrew-Logical (ISO-8859-8-i)", "Hebrew", "same:TPlISO_8859_8", True),
    ("TPlISO_8859_7", "iso-8859-7,csISOLatinGreek,ECMA-118,ELOT_928,greek,greek8,ISO_8859-7,ISO_8859-7:1987,iso-ir-126,28597", "Greek (ISO-8859-7)", "South European", "glibc:ISO-8859-7", True),
    ("TPlISO_8859_6", "iso-8859-6,arabic,csISOLatinArabic,ECMA-114,ISO_8859-6,ISO_8859-6:1987,iso-ir-127,28596", "Arabic (ISO-8859-6)", "Arabic", "glibc:ISO-8859-6", True),
    ("TPlISO_8859_5", "iso-8859-5,csISOLatinCyrillic,cyrillic,ISO_8859-5,ISO_8859-5:1988,iso-ir-144,28595", "Cyrillic (ISO-8859-5)", "Cyrillic", "glibc:ISO-8859-5", True),
    ("TPlISO_8859_4", "iso-8859-4,csISOLatin4,ISO_8859-4,ISO_8859-4:1988,iso-ir-110,l4,latin4,28594", "Baltic (ISO-8859-4)", "Central European", "glibc:ISO-8859-4", True),
    ("TPlISO_8859_3", "iso-8859-3,csISOLatin3,ISO_8859-3,ISO_8859-3:1988,iso-ir-109,l3,latin3,28593", "South European (ISO-8859-3)", "South European", "glibc:ISO-8859-3", True),
    ("TPlISO_8859_2", "iso-8859-2,csISOLatin2,iso_8859-2,iso_8859-2:1987,iso8859-2,iso-ir-101,l2,latin2,28592", "Central European (ISO-8859-2)", "Central European", "glibc:ISO-8859-2", True),
]

LINE = re.compile(r"^<U([0-9A-Fa-f]{4,8})>\s+((?:/x[0-9a-fA-F]{2})+)\s")


def from_glibc(name):
    table = {}
    with gzip.open(f"{CHARMAPS}/{name}.gz", "rt", encoding="latin-1") as f:
        inside = False
        for line in f:
            if line.startswith("CHARMAP"):
                inside = True
                continue
            if line.startswith("END CHARMAP"):
                break
            m = LINE.match(line) if inside else None
            if not m:
                continue
            octets = [int(x, 16) for x in m.group(2).split("/x")[1:]]
            if len(octets) != 1:
                continue  # combining sequences of stateful sets: not single bytes
            table.setdefault(octets[0], int(m.group(1), 16))
    return table


def from_python(name):
    table = {}
    for b in range(256):
        try:
            s = bytes([b]).decode(name)
        except UnicodeDecodeError:
            continue
        if len(s) == 1:
            table[b] = ord(s)
    return table


def from_perl(name):
    script = (
        "use Encode; binmode STDOUT; for my $b (0..255) { my $s = decode('%s', chr($b), Encode::FB_QUIET);"
        " print $b, ' ', join(',', map { ord } split //, $s), \"\\n\"; }" % name
    )
    out = subprocess.run(["perl", "-e", script], check=True, capture_output=True, text=True).stdout
    # Apple's table gives the bytes 00-7F their ASCII characters (with a left-to-right direction
    # that has no place in a code-point table); a few bytes stand for sequences of characters:
    # the only one with a single precomposed character is 81 (U+05F2 U+05B7 = U+FB1F); the
    # others stay undefined.
    table = {b: b for b in range(0x80)}
    for line in out.splitlines():
        b, _, cps = line.partition(" ")
        b = int(b)
        cps = [int(c) for c in cps.split(",") if c]
        if b < 0x80:
            continue
        if len(cps) == 1:
            table[b] = cps[0]
        elif cps == [0x05F2, 0x05B7]:
            table[b] = 0xFB1F
    return table


def load(source):
    kind, _, name = source.partition(":")
    return {"glibc": from_glibc, "python": from_python, "perl": from_perl}[kind](name)


def best_fit_pairs():
    pairs = {}
    explicit = {
        0x00A0: " ", 0x00A1: "!", 0x00A2: "c", 0x00A5: "Y", 0x00A6: "|", 0x00A9: "C", 0x00AB: "<",
        0x00AD: "-", 0x00AE: "R", 0x00B7: ".", 0x00B8: ",", 0x00BB: ">", 0x00C6: "A", 0x00D0: "D",
        0x00D8: "O", 0x00E6: "a", 0x00F8: "o", 0x0110: "D", 0x0111: "d", 0x0126: "H", 0x0127: "h",
        0x0131: "i", 0x0141: "L", 0x0142: "l", 0x0152: "O", 0x0153: "o", 0x0166: "T", 0x0167: "t",
        0x0180: "b", 0x0189: "D", 0x0191: "F", 0x0192: "f", 0x0197: "I", 0x019A: "l", 0x019F: "O",
        0x01AB: "t", 0x01AE: "T", 0x01B6: "z", 0x01C0: "|", 0x01C3: "!", 0x01E4: "G", 0x01E5: "g",
        # combining marks
        0x0300: "`", 0x0302: "^", 0x0303: "~", 0x030E: '"', 0x0331: "_", 0x0332: "_",
        # general punctuation
        0x2010: "-", 0x2011: "-", 0x2013: "-", 0x2014: "-", 0x2018: "'", 0x2019: "'", 0x201A: ",",
        0x201C: '"', 0x201D: '"', 0x201E: '"', 0x2022: ".", 0x2026: ".", 0x2032: "'", 0x2035: "`",
        0x2039: "<", 0x203A: ">", 0x2122: "T",
    }
    for cp in range(0x2000, 0x2007):
        explicit[cp] = " "
    for cp in range(0xA0, 0x250):
        d = unicodedata.normalize("NFKD", chr(cp))
        if cp not in explicit and d and 0x21 <= ord(d[0]) <= 0x7E and unicodedata.category(chr(cp))[0] == "L":
            pairs[cp] = d[0]
    for cp in (0xAA, 0xB2, 0xB3, 0xB9, 0xBA):  # ordinal indicators and superscript digits
        pairs[cp] = unicodedata.normalize("NFKD", chr(cp))[0]
    pairs.update(explicit)
    for cp in range(0xFF01, 0xFF5F):
        if cp != 0xFF1F:
            pairs[cp] = chr(cp - 0xFEE0)
    return sorted((cp, ord(c)) for cp, c in pairs.items())


def c_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    out = sys.stdout
    out.write("// Generated by scripts/gen-charsets.py; do not edit.\n")
    out.write("// Byte -> code point tables of the 8-bit sets (0xFFFD: the byte is undefined).\n\n")
    tables = {}
    for cls, names, desc, cat, source, best in SETS:
        if source.startswith("same:"):
            continue
        t = load(source)
        ascii_low = all(t.get(b) == b for b in range(0x80))
        first = 0x80 if ascii_low else 0x00
        limit = 0x7F if ascii_low else -1
        values = [t.get(b, 0xFFFD) for b in range(first, 256)]
        tables[cls] = (limit, first, values)
        out.write(f"static const uint16_t kPage_{cls}[{len(values)}] = {{\n")
        for i in range(0, len(values), 8):
            out.write("    " + ", ".join(f"0x{v:04X}" for v in values[i:i + 8]) + ",\n")
        out.write("};\n")
        out.write(f"static TPlConversionTable kTable_{cls}{{{limit}, 0x{first:02X}, 0xFF, kPage_{cls}, {'true' if best else 'false'}}};\n\n")
    out.write("static const TPlTableCharsetDef kGeneratedDefs[] = {\n")
    for cls, names, desc, cat, source, best in SETS:
        table = source[5:] if source.startswith("same:") else cls
        out.write(f"    {{{c_string(cls)}, {c_string(names)}, {c_string(desc)}, {c_string(cat)}, &kTable_{table}}},\n")
    out.write("};\n\n")
    pairs = best_fit_pairs()
    out.write(f"// {len(pairs)} best-fit pairs of US-ASCII: code point, ASCII byte.\n")
    out.write(f"static const uint32_t kAsciiBestFit[{len(pairs)}][2] = {{\n")
    for i in range(0, len(pairs), 6):
        out.write("    " + ", ".join(f"{{0x{cp:04X}, 0x{b:02X}}}" for cp, b in pairs[i:i + 6]) + ",\n")
    out.write("};\n")


if __name__ == "__main__":
    main()
