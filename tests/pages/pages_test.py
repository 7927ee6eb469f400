#!/usr/bin/python3
"""The pages for the players, as a player's browser shows them.

  pages_test.py validator BUILD SOURCE   every page passes tidy: no error, no warning
  pages_test.py browser BUILD SOURCE     each page in headless Chromium, cut off
                                         from the network; screenshots in BUILD/pages

Both run on a game whose RACE.NM holds the hostile names below.
"""

import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

BUILD = SOURCE = None

# What RACE.NM holds for each race, long name and adjective, and what each
# must show as: every byte as its code page 437 glyph, the blanks at both
# ends dropped, a blank name as "Race N". None may become markup.
HOSTILE = [
    (b"<script>alert(1)</script>", b"<script>", "<script>alert(1)</script>", "<script>"),
    (b'"onmouseover=alert(1) x="', b'"onclick=x', '"onmouseover=alert(1) x="', '"onclick=x'),
    (b"<img src=x onerror=alert(1)>", b"<img src=x>", "<img src=x onerror=alert(1)>", "<img src=x>"),
    (b"</table></svg><!--", b"</td><!--", "</table></svg><!--", "</td><!--"),
    (b"&amp; &lt;b&gt; &#65;", b"&amp;&#65;", "&amp; &lt;b&gt; &#65;", "&amp;&#65;"),
    (b"\x01\x02\x0d\x0a\x1b\x07\x7f", b"\x01\x0d\x0a\x7f", "\u263a\u263b\u266a\u25d9\u2190\u2022\u2302",
     "\u263a\u266a\u25d9\u2302"),
    (b"Th\x84ssid \xe4 Swarm", b"Th\x84ssid", "Th\u00e4ssid \u03a3 Swarm", "Th\u00e4ssid"),
    (b"", b"", "Race 8", "Race 8"),
    (b"  The Orrin Collective", b"  Orrin", "The Orrin Collective", "  Orrin"),
    (b"<style>*{color:red}", b"<style>", "<style>*{color:red}", "<style>"),
    (b"']]><x y='", b"`${1}`", "']]><x y='", "`${1}`"),
]

# A negative total puts the zero line inside the chart; this turn beyond
# its total, and of the other sign, test the marks.
TOTALS = [1250, 48200, 0, 310500, -3000, 775, 0, 91000, 5400, 230, 66010]
THIS_TURN = [0, 1200, 0, 8800, -500, 900, 0, -40, 400, 0, 1510]
HOUSE_RULES = ["mine_hit_odds=7", "tax_rate.3=250", "mine_fields=off", "cloaked_mine_hit_odds=15"]

# What the pages are made of; anything else in a body came from a name.
ELEMENTS = {"header", "h1", "h2", "p", "main", "section", "div", "table", "caption", "thead", "tbody", "tr", "th", "td",
            "ul", "li", "a", "strong", "span", "figure", "figcaption", "svg", "title", "desc", "g", "rect", "text",
            "tspan", "line"}


def field(text, width):
    return text.ljust(width, b" ")


def make_game(folder):
    """The hostile game: RACE.NM, TONS.HST and a KELVARD.HST with house rules."""
    names = b"".join(field(h[0], 30) for h in HOSTILE)
    names += b"".join(field(b"Plural %d" % race, 20) for race in range(1, 12))
    names += b"".join(field(h[1], 12) for h in HOSTILE)
    with open(os.path.join(folder, "RACE.NM"), "wb") as out:
        out.write(names)
    with open(os.path.join(folder, "TONS.HST"), "wb") as out:
        out.write(b"".join(v.to_bytes(4, "little", signed=True) for v in TOTALS + THIS_TURN))
    run("kelvard", "--defaults", *[a for r in HOUSE_RULES for a in ("--set", r)], folder)


def run(program, *arguments):
    return subprocess.run([os.path.join(BUILD, program), *arguments], check=True, capture_output=True).stdout


# (file, program and options) of each page
PAGES = [
    ("score-board.html", ["tons", "--format=html"]),
    ("rules.html", ["kelvard", "--list", "--format=html"]),
    ("house-rules.html", ["kelvard", "--diff", "--format=html"]),
]


def write_pages(game, folder):
    paths = {}
    for name, command in PAGES:
        paths[name] = os.path.join(folder, name)
        with open(paths[name], "wb") as out:
            out.write(run(*command, game))
    return paths


class Game(unittest.TestCase):
    """The hostile game and its pages, in BUILD/pages."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.game = cls.scratch.name
        make_game(cls.game)
        cls.folder = os.path.join(BUILD, "pages")
        os.makedirs(cls.folder, exist_ok=True)
        cls.pages = write_pages(cls.game, cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()


class Validator(Game):
    def test_every_page_passes_tidy(self):
        for name, path in self.pages.items():
            tidy = subprocess.run(["tidy", "-errors", "-quiet", path], capture_output=True, text=True, check=False)
            self.assertEqual((tidy.returncode, tidy.stderr), (0, ""), name)


# Every element with text of its own: its colour (fill for SVG text), and
# the first background behind it that is not transparent.
CONTRASTS = r"""
const channels = c => c.match(/[\d.]+/g).map(Number);
const luminance = c => {
  const [r, g, b] = channels(c).map(v => v / 255).map(v => v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
const opaque = c => channels(c).length < 4 || channels(c)[3] > 0;
const behind = element => {
  for (let e = element instanceof SVGElement ? element.ownerSVGElement || element : element; e; e = e.parentElement) {
    const c = getComputedStyle(e).backgroundColor;
    if (opaque(c)) return c;
  }
  return getComputedStyle(document.documentElement).backgroundColor;
};
const ratio = (a, b) => {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
};
const results = [];
for (const e of document.body.querySelectorAll('*')) {
  if (['title', 'desc'].includes(e.localName) || e.getClientRects().length === 0) continue;
  const text = [...e.childNodes].filter(n => n.nodeType === 3).map(n => n.textContent).join('').trim();
  if (!text) continue;
  const style = getComputedStyle(e);
  const colour = e instanceof SVGElement ? style.fill : style.color;
  results.push({text: text.slice(0, 40), ratio: ratio(colour, behind(e)), kind: 'text'});
}
for (const e of document.querySelectorAll('.chart rect')) {
  results.push({text: e.getAttribute('class'), ratio: ratio(getComputedStyle(e).fill, behind(e)), kind: 'bar'});
}
return {results: results, page: getComputedStyle(document.body).backgroundColor};
"""

# The elements and attributes of the body: what a name could have added.
MARKUP = r"""
const names = new Set(), handlers = [];
for (const e of document.body.querySelectorAll('*')) {
  names.add(e.localName);
  for (const a of e.attributes) if (a.name.startsWith('on')) handlers.push(e.localName + ' ' + a.name);
}
return {elements: [...names], handlers: handlers, scripts: document.scripts.length, title: document.title};
"""

OWN_TEXT = "return [...arguments[0].childNodes].filter(n => n.nodeType === 3).map(n => n.textContent).join('');"


class Browser(Game):
    browser = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        import browser
        started = time.monotonic()
        cls.browser = browser.Browser()
        cls.timings = [("start the browser", time.monotonic() - started)]
        cls.control = cls.prove_the_records()

    @classmethod
    def tearDownClass(cls):
        if cls.browser:
            print("the browser's own services asked %d times, refused" % len(cls.browser.proxy.service_requests()))
            cls.browser.quit()
        for what, seconds in cls.timings:
            print("%-28s %6.2f s" % (what, seconds))
        super().tearDownClass()

    @classmethod
    def prove_the_records(cls):
        """A page that loads a picture from the network: both records must
        show it, or their silence about the real pages proves nothing."""
        started = time.monotonic()
        control = os.path.join(cls.folder, "control.html")
        with open(control, "w") as out:
            out.write('<!DOCTYPE html><html lang="en"><title>control</title>'
                      '<img src="http://control.invalid/probe.png" alt="probe"></html>')
        requested = cls.browser.open(control)
        recorded = cls.browser.proxy.wait_for("control.invalid", timeout=60)
        cls.timings.append(("control page", time.monotonic() - started))
        return requested, recorded

    def test_the_records_see_a_request(self):
        requested, recorded = self.control
        self.assertIn("http://control.invalid/probe.png", requested)
        self.assertEqual(recorded, ["GET http://control.invalid/probe.png HTTP/1.1"])

    # -- what every page must hold to --------------------------------------

    def check_nothing_loaded_and_nothing_run(self, path, requested):
        self.assertEqual(requested, [self.browser.page_url(path)], "the page alone was requested")
        markup = self.browser.run(MARKUP)
        self.assertLessEqual(set(markup["elements"]), ELEMENTS)
        self.assertEqual(markup["handlers"], [])
        self.assertEqual(markup["scripts"], 0)
        self.assertFalse(self.browser.alert_opened())

    def check_readable_everywhere(self, path, name, print_pages):
        b = self.browser
        backgrounds = {}
        for scheme in ("light", "dark"):
            b.emulate(scheme)
            seen = b.run(CONTRASTS)
            backgrounds[scheme] = seen["page"]
            texts = [r for r in seen["results"] if r["kind"] == "text"]
            self.assertGreater(len(texts), 10)
            for r in seen["results"]:
                least = 4.5 if r["kind"] == "text" else 3.0
                self.assertGreaterEqual(r["ratio"], least, "%s in the %s scheme: %r" % (name, scheme, r))
        self.assertNotEqual(backgrounds["light"], backgrounds["dark"], "the dark preference is followed")
        b.emulate("light")
        b.screenshot(os.path.join(self.folder, name + ".png"))

        b.emulate("dark", media="print")
        self.assertEqual(b.run("return getComputedStyle(document.body).backgroundColor"), backgrounds["light"],
                         "print takes the light colours")
        started = time.monotonic()
        pages = b.printed_pages()
        self.timings.append(("print " + name, time.monotonic() - started))
        print("%s prints on %d A4 page(s)" % (name, pages))
        if print_pages is not None:
            self.assertEqual(pages, print_pages)

        b.emulate("dark")
        b.phone(360)
        width = b.run("return [document.documentElement.scrollWidth, window.innerWidth]")
        self.assertLessEqual(width[0], width[1], "no sideways scrolling at 360 px")
        self.assertEqual(width[1], 360)
        b.screenshot(os.path.join(self.folder, name + "-phone-dark.png"))
        b.desktop()
        b.emulate("light")

    # -- the pages -----------------------------------------------------------

    def test_score_board(self):
        started = time.monotonic()
        path = self.pages["score-board.html"]
        requested = self.browser.open(path)
        self.check_nothing_loaded_and_nothing_run(path, requested)
        rows = json.loads(run("tons", "--format=json", self.game))
        names = [r["adjective"] or "Race %d" % r["race"] for r in rows]
        self.assertEqual(names, [h[3] for h in HOSTILE])

        cells = self.browser.run("return [...document.querySelectorAll('table tbody tr')]"
                                 ".map(tr => [...tr.cells].map(c => c.textContent))")
        self.assertEqual(cells, [[n, str(r["total"]), str(r["this_turn"])] for n, r in zip(names, rows)])
        self.assertEqual(self.browser.run("return [...document.querySelectorAll('.bars .race')].map(e => e.textContent)"),
                         names)
        self.check_bars(rows)
        self.check_readable_everywhere(path, "score-board", print_pages=1)
        self.assertEqual(self.browser.proxy.requests(), self.control[1], "nothing more reached the network")
        self.timings.append(("score board", time.monotonic() - started))

    def check_bars(self, rows):
        """Each bar as long as its total on the one scale, within a pixel;
        this turn's part at its outer end, as long as the part."""
        bars = self.browser.run("""
            const box = e => { const r = e.getBoundingClientRect(); return [r.left, r.right]; };
            return {chart: box(document.querySelector('.chart')),
                    total: [...document.querySelectorAll('.bars .total')].map(box),
                    turn: [...document.querySelectorAll('.bars .turn')].map(box)};""")
        left, right = bars["chart"]
        most, least = max(0, *(r["total"] for r in rows)), min(0, *(r["total"] for r in rows))
        pixels = (right - left) / (most - least)
        zero = left - least * pixels
        for r, (bar_left, bar_right), (turn_left, turn_right) in zip(rows, bars["total"], bars["turn"]):
            total, turn = r["total"], r["this_turn"]
            self.assertAlmostEqual(bar_right - bar_left, abs(total) * pixels, delta=1, msg=r)
            self.assertAlmostEqual(bar_right if total < 0 else bar_left, zero, delta=1, msg=r)
            part = min(abs(turn), abs(total)) if total * turn > 0 else 0
            self.assertAlmostEqual(turn_right - turn_left, part * pixels, delta=1, msg=r)
            if part:
                self.assertAlmostEqual(turn_left if total < 0 else turn_right,
                                       bar_left if total < 0 else bar_right, delta=1, msg=r)

    def test_rules_page(self):
        started = time.monotonic()
        settings = json.loads(run("kelvard", "--list", "--json", self.game))
        house = [s["name"] for s in settings if s["value"] != s["default"]]
        self.assertEqual(len(house), len(HOUSE_RULES))
        for name, shown in (("rules.html", settings), ("house-rules.html", [s for s in settings if s["name"] in house])):
            path = self.pages[name]
            requested = self.browser.open(path)
            self.check_nothing_loaded_and_nothing_run(path, requested)
            rows = self.browser.run("""
                return [...document.querySelectorAll('tr[id]')].map(tr => [tr.id, tr.className,
                        tr.cells[1].dataset.value, tr.cells[2].dataset.value]);""")
            self.assertEqual(rows, [[s["name"], "house" if s["name"] in house else "", str(s["value"]),
                                     str(s["default"])] for s in shown])
            listed = self.browser.run("return [...document.querySelectorAll('#house-rules a')]"
                                      ".map(a => a.getAttribute('href'))")
            self.assertEqual(listed, ["#" + n for n in house] if name == "rules.html" else [])

        self.browser.open(self.pages["rules.html"])
        for page in range(2, 7):
            heads = self.browser.driver.find_elements("css selector", "#page-%d tbody th" % page)
            self.assertEqual([self.browser.run(OWN_TEXT, th) for th in heads], [h[2] for h in HOSTILE])
        self.check_readable_everywhere(self.pages["rules.html"], "rules", print_pages=None)
        self.assertEqual(self.browser.proxy.requests(), self.control[1], "nothing more reached the network")
        self.timings.append(("rules pages", time.monotonic() - started))


def main():
    global BUILD, SOURCE
    if len(sys.argv) != 4 or sys.argv[1] not in ("validator", "browser"):
        sys.exit(__doc__)
    which, BUILD, SOURCE = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    started = time.monotonic()
    if which == "browser":
        import browser
        print("cut off from the network by " + browser.isolate())
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(Validator if which == "validator" else Browser)
    result = unittest.TextTestRunner(verbosity=2, stream=sys.stdout).run(suite)
    print("%s: %.1f s" % (which, time.monotonic() - started))
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
