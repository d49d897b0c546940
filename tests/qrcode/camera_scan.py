#!/usr/bin/python3
"""A phone camera reading the printed card, simulated.

Each card is exported with the program's own command line (the PDF a print run sends); the
first slot of the side with the code is rendered at 300 dpi, toner spread darkens and widens
the dots a little, then a camera takes it: a small turn, resampling to 10 camera pixels per
millimetre, lens blur, less contrast and sensor noise. ZBar in its default text mode (as
scanning apps built on it use it) and zxing-cpp must read exactly the text `zettaro --vcard`
writes in at least 9 of 10 such pictures of every card's large back code.

Usage: camera_scan.py ZETTARO [--trials N] [--report]  (--report also tries the standard
picture boxes of the front and prints every rate instead of failing).
"""

import math
import os
import subprocess
import sys
import tempfile

import numpy as np
import zxingcpp

DPI = 300
CAMERA_PX_PER_MM = 10.0
# The first slot of a standard sheet, the same place on the sheet turned over.
SLOT_MM = (15.0, 10.0, 85.0, 55.0)

CARDS = {
    "sample_jane_miller": None,  # docs/jane-miller.ztr
    "de_praxis": {
        "Titel": "Dr. med.", "Name": "Jürgen Weißmüller",
        "Beruf": ["Facharzt für Allgemeinmedizin", "Sportmedizin · Naturheilverfahren"],
        "Adresse": ["Praxis am Marktplatz", "Große Bäckerstraße 12", "D-10115 Berlin"],
        "TelefonFax": ["Tel. 030 1234567 / Fax 030 1234568",
                       "E-Mail: praxis@weissmueller-berlin.example",
                       "www.praxis-weissmueller.example"],
    },
    "de_gmbh": {
        "Name": "Thomas Müller",
        "Beruf": ["Geschäftsführer", "Müller Haustechnik GmbH & Co. KG"],
        "Adresse": ["Industriestraße 7", "80331 München"],
        "TelefonFax": ["Tel. 089 123456-0, Fax -99", "Mobil 0171 2345678",
                       "t.mueller@mueller-haustechnik.example"],
    },
    "fr_avocat": {
        "Titel": "Me", "Name": "Camille Martin-Lefèvre",
        "Beruf": ["Avocate au barreau de Lyon", "Droit des affaires"],
        "Adresse": ["Cabinet Martin SARL", "25, quai Saint-Antoine", "69002 Lyon"],
        "TelefonFax": ["Tél. : 04 72 41 12 34", "Portable : 06 12 34 56 78",
                       "camille.martin@avocat-lyon.example"],
    },
    "cz_stavby": {
        "Titel": "Ing.", "Name": "Jana Dvořáková",
        "Beruf": ["jednatelka", "Stavby Dvořák s.r.o."],
        "Adresse": ["Nádražní 25", "602 00 Brno"],
        "TelefonFax": ["Tel.: +420 541 123 456", "Mobil: 603 123 456",
                       "jana.dvorakova@stavby-dvorak.example"],
    },
    "it_studio": {
        "Titel": "Arch.", "Name": "Giulia Bianchi",
        "Beruf": ["Architetto", "Studio Bianchi S.r.l."],
        "Adresse": ["Via Roma 10", "20121 Milano (MI)"],
        "TelefonFax": ["Tel. 02 1234 5678", "Cell. 333 123 4567",
                       "giulia.bianchi@studiobianchi.example", "www.studiobianchi.example"],
    },
    "uk_accountant": {
        "Name": "Oliver Bennett",
        "Beruf": ["Chartered Accountant"],
        "Adresse": ["Bennett & Shaw Ltd", "14 Queen Square", "Bristol BS1 4QA"],
        "TelefonFax": ["Tel: 0117 496 0123", "Mob: 07700 900123",
                       "oliver.bennett@bennett-shaw.example"],
    },
    "us_product": {
        "Name": "Sarah Miller",
        "Beruf": ["Senior Product Manager", "Acme Widgets, Inc."],
        "Adresse": ["1200 Market Street, Suite 400", "San Francisco, CA 94103"],
        "TelefonFax": ["Phone (415) 555-0142 x17", "Cell (415) 555-0199",
                       "sarah.miller@acme-widgets.example", "https://www.acme-widgets.example"],
    },
    "de_long": {
        "Titel": "Prof. Dr.-Ing. habil.",
        "Name": "Maximilian Alexander von Müller-Lüdenscheidt",
        "Beruf": ["Öffentlich bestellter und vereidigter Sachverständiger",
                  "Internationale Gesellschaft für Kartographie mbH"],
        "Adresse": ["Technologiepark Nord, Gebäude C", "Große Ulrichstraße 123",
                    "06108 Halle (Saale)"],
        "TelefonFax": ["Telefon: +49 (0) 345 123 456 78", "Telefax: +49 (0) 345 123 456 79",
                       "Mobil: +49 (0) 171 987 654 32",
                       "E-Mail: m.mueller-luedenscheidt@kartographie.example",
                       "Web: https://www.kartographie-international.example/team"],
    },
}


def card_file(fields, back_large, front):
    lines = ["[Daten]"]
    for key in ("Name", "Titel", "Firma"):
        lines.append(f"{key}={fields.get(key, '')}")
    for key, prefix in (("Beruf", "Beruf"), ("Adresse", "Adresse"),
                        ("TelefonFax", "TelefonFaxEMail")):
        for i, value in enumerate(fields.get(key, [])):
            lines.append(f"{prefix}{i}={value}")
    lines += ["MitRueckseite=1", "Kartentyp=0", "BackText1_0=Termine nach Vereinbarung",
              "[QRCode]", f"Vorderseite={int(front)}", "Rueckseite=0",
              f"Gross={int(back_large)}"]
    return "\r\n".join(lines) + "\r\n"


def sample_card(root):
    with open(os.path.join(root, "docs", "jane-miller.ztr"), encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    text = text.replace("MitRueckseite=0", "MitRueckseite=1")
    return text.replace("\n", "\r\n")


def render(zettaro, card_path, work, page):
    pdf = os.path.join(work, "card.pdf")
    subprocess.run([zettaro, "--pdf", pdf, card_path], check=True, capture_output=True)
    f = DPI / 25.4
    x, y, w, h = (int(round(v * f)) for v in SLOT_MM)
    base = os.path.join(work, "slot")
    subprocess.run(["pdftoppm", "-r", str(DPI), "-gray", "-f", str(page), "-l", str(page),
                    "-x", str(x), "-y", str(y), "-W", str(w), "-H", str(h), "-singlefile",
                    pdf, base], check=True)
    return read_pgm(base + ".pgm")


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    w, h = int(parts[1]), int(parts[2])
    return np.frombuffer(parts[4][-w * h:], dtype=np.uint8).reshape(h, w).astype(np.float32)


def write_pgm(path, image):
    h, w = image.shape
    with open(path, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (w, h))
        f.write(image.astype(np.uint8).tobytes())


def gaussian(image, sigma):
    radius = max(1, int(math.ceil(3 * sigma)))
    x = np.arange(-radius, radius + 1, dtype=np.float32)
    kernel = np.exp(-x * x / (2 * sigma * sigma))
    kernel /= kernel.sum()
    padded = np.pad(image, radius, mode="edge")
    rows = np.apply_along_axis(lambda r: np.convolve(r, kernel, mode="valid"), 1, padded)
    return np.apply_along_axis(lambda c: np.convolve(c, kernel, mode="valid"), 0, rows)


def toner(image):
    # Toner spreads: every dark dot grows by a few hundredths of a millimetre.
    ink = 1.0 - image / 255.0
    ink = np.clip(gaussian(ink, 0.6) * 1.35, 0.0, 1.0)
    return 255.0 * (1.0 - ink)


def camera(image, rng):
    """The picture a phone takes: turned, at 10 px/mm, blurred, flat and noisy."""
    angle = math.radians(rng.uniform(-4.0, 4.0))
    scale = (DPI / 25.4) / CAMERA_PX_PER_MM  # source pixels per camera pixel
    h, w = image.shape
    out_h, out_w = int(h / scale), int(w / scale)
    cy, cx = (out_h - 1) / 2.0, (out_w - 1) / 2.0
    yy, xx = np.mgrid[0:out_h, 0:out_w].astype(np.float32)
    dx, dy = xx - cx, yy - cy
    # A random sub-pixel offset: the camera's grid never lines up with the modules.
    ox, oy = rng.uniform(-0.5, 0.5, 2)
    sx = (math.cos(angle) * dx - math.sin(angle) * dy + ox) * scale + (w - 1) / 2.0
    sy = (math.sin(angle) * dx + math.cos(angle) * dy + oy) * scale + (h - 1) / 2.0
    # Each camera pixel averages the paper it sees (area sampling), then the lens blurs.
    smooth = gaussian(image, 0.5 * scale)
    x0 = np.clip(np.floor(sx).astype(int), 0, w - 2)
    y0 = np.clip(np.floor(sy).astype(int), 0, h - 2)
    fx = np.clip(sx - x0, 0, 1)
    fy = np.clip(sy - y0, 0, 1)
    sampled = (smooth[y0, x0] * (1 - fx) * (1 - fy) + smooth[y0, x0 + 1] * fx * (1 - fy) +
               smooth[y0 + 1, x0] * (1 - fx) * fy + smooth[y0 + 1, x0 + 1] * fx * fy)
    outside = (sx < 0) | (sy < 0) | (sx > w - 1) | (sy > h - 1)
    sampled[outside] = 255.0
    blurred = gaussian(sampled, rng.uniform(0.35, 0.5))
    flat = 40.0 + blurred * (190.0 / 255.0)
    noisy = flat + rng.normal(0.0, 4.0, flat.shape)
    return np.clip(noisy, 0, 255)


def zbar_text(image, work):
    path = os.path.join(work, "shot.pgm")
    write_pgm(path, image)
    # ZBar's default mode: the text converted to UTF-8 from the character set the code names.
    result = subprocess.run(["zbarimg", "-q", "--raw", "-Sdisable", "-Sqrcode.enable", path],
                            capture_output=True)
    if result.returncode != 0:
        return None
    out = result.stdout
    return out[:-1] if out.endswith(b"\n") else out


def zxing_text(image):
    results = zxingcpp.read_barcodes(image.astype(np.uint8),
                                     formats=zxingcpp.BarcodeFormat.QRCode)
    return results[0].text.encode("utf-8") if results else None


def scan_rates(zettaro, card_text, work, page, trials, seed):
    card_path = os.path.join(work, "card.ztr")
    with open(card_path, "w", encoding="utf-8", newline="") as f:
        f.write(card_text)
    vcf = os.path.join(work, "card.vcf")
    subprocess.run([zettaro, "--vcard", vcf, card_path], check=True, capture_output=True)
    with open(vcf, "rb") as f:
        expected = f.read()
    printed = toner(render(zettaro, card_path, work, page))
    rng = np.random.default_rng(seed)
    zbar_ok = zxing_ok = 0
    for _ in range(trials):
        shot = camera(printed, rng)
        zbar_ok += zbar_text(shot, work) == expected
        zxing_ok += zxing_text(shot) == expected
    return zbar_ok, zxing_ok


def main():
    args = sys.argv[1:]
    zettaro = os.path.abspath(args[0])
    trials = int(args[args.index("--trials") + 1]) if "--trials" in args else 10
    report = "--report" in args
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    env_home = tempfile.mkdtemp(prefix="zettaro-camera-home-")
    os.environ["HOME"] = env_home
    os.environ["XDG_CONFIG_HOME"] = os.path.join(env_home, ".config")
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    failures = []
    with tempfile.TemporaryDirectory(prefix="zettaro-camera-") as work:
        for index, (name, fields) in enumerate(CARDS.items()):
            placements = [("back_large", 2, True, False)]
            if report:
                placements.append(("front_box", 1, False, True))
            for placement, page, large, front in placements:
                if fields is None:
                    text = sample_card(root)
                    text += ("[QRCode]\r\nVorderseite=%d\r\nRueckseite=0\r\nGross=%d\r\n"
                             % (front, large))
                else:
                    text = card_file(fields, large, front)
                zbar_ok, zxing_ok = scan_rates(zettaro, text, work, page, trials, 1000 + index)
                print(f"{name:22} {placement:10} ZBar text {zbar_ok}/{trials}  "
                      f"zxing-cpp {zxing_ok}/{trials}", flush=True)
                if large and (zbar_ok < trials * 9 // 10 or zxing_ok < trials * 9 // 10):
                    failures.append(name)
    if failures and not report:
        print("Large back codes that a phone would miss too often: " + ", ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
