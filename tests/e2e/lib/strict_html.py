"""A strict reading of a page korandel-sim writes: every element known and closed in order (the
void ones excepted), every attribute name plain, every & a character reference ending in ;, no
< or > in a text or an attribute value, and the texts given after the page found whole in its
text (and, with --attribute, in an attribute value too). Prints each fault; exit 1 on any.

usage: strict_html.py PAGE [--text TEXT]... [--attribute TEXT]...
"""
import html
import html.entities
import re
import sys
from html.parser import HTMLParser

VOID = {"meta", "br", "img", "hr", "input", "link", "col", "wbr"}
KNOWN = VOID | {
    "html", "head", "title", "style", "body", "h1", "h2", "h3", "p", "section", "table", "tr",
    "th", "td", "div", "span", "ul", "li", "figure", "figcaption", "details", "summary", "sup",
    "svg", "g", "rect", "line", "text", "tspan", "b", "i", "em", "strong", "a", "code",
}
RAW = {"style", "script"}


class Strict(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.stack, self.faults, self.text, self.values = [], [], [], []

    def fault(self, what):
        self.faults.append(f"line {self.getpos()[0]}: {what}")

    def handle_starttag(self, tag, attrs):
        if tag not in KNOWN:
            self.fault(f"unknown element <{tag}>")
        for name, value in attrs:
            if not re.fullmatch(r"[a-z][a-z0-9-]*", name):
                self.fault(f"attribute name {name!r} in <{tag}>")
            if value is not None:
                self.values.append(value)
        # The values as written: markup characters only as references.
        for raw in re.findall(r'="([^"]*)"', self.get_starttag_text() or ""):
            if "<" in raw or ">" in raw:
                self.fault(f"markup in the attribute value {raw!r} of <{tag}>")
        if tag not in VOID:
            self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.stack.pop()

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.fault(f"</{tag}> closes {self.stack[-1] if self.stack else 'nothing'}")
            return
        self.stack.pop()

    def handle_data(self, data):
        if self.stack and self.stack[-1] in RAW:
            return
        for c in "<>&":
            if c in data:
                self.fault(f"a bare {c} in the text {data.strip()[:60]!r}")
        self.text.append(data)

    def handle_entityref(self, name):
        if name + ";" not in html.entities.html5:
            self.fault(f"unknown reference &{name};")
        self.text.append(html.unescape(f"&{name};"))

    def handle_charref(self, name):
        self.text.append(html.unescape(f"&#{name};"))


def main():
    page = open(sys.argv[1], encoding="utf-8").read()
    wanted, attributes = [], []
    args = sys.argv[2:]
    while args:
        (wanted if args[0] == "--text" else attributes).append(args[1])
        args = args[2:]
    parser = Strict()
    # Every & begins a reference that ends in ; (the parser alone accepts "&amp" without it).
    for m in re.finditer(r"&(?![a-zA-Z][a-zA-Z0-9]*;|#[0-9]+;|#x[0-9a-fA-F]+;)", page):
        parser.faults.append(f"offset {m.start()}: a & that begins no reference")
    parser.feed(page)
    parser.close()
    if parser.stack:
        parser.fault(f"left open: {parser.stack}")
    text = "".join(parser.text)
    for t in wanted:
        if t not in text:
            parser.fault(f"the text {t!r} is not in the page")
    for t in attributes:
        if t not in parser.values:
            parser.fault(f"no attribute holds {t!r}")
    for f in parser.faults[:20]:
        print(f)
    return 1 if parser.faults else 0


if __name__ == "__main__":
    sys.exit(main())
