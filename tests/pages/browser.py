"""Headless Chromium from Debian's packages, driven through chromedriver,
cut off from the network: for the page tests and the README's pictures.

The cut has two layers. The browser runs in a network namespace of its own
with nothing but the loopback, where the system allows one (isolate()).
And every request it makes goes to a proxy on the loopback that answers
none and records each. Two records tell what a page asked for: the
browser's own log of the page's requests, and the proxy's record less what
the browser's services ask on their own (updates, sign-in, the search
engine), which no flag silences for good. A control page that loads a
picture proves that both see a request.
"""

import base64
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.chrome.service import Service

# The browser itself rather than Debian's launcher, which adds extensions
# and keys for the desktop.
_BROWSER_ITSELF = "/usr/lib/chromium/chromium"
CHROMIUM = _BROWSER_ITSELF if os.path.exists(_BROWSER_ITSELF) else "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# Where the browser's own services call (refused like everything else).
SERVICE_DOMAINS = ("google.com", "googleapis.com", "gvt1.com", "gstatic.com", "duckduckgo.com")

# As root Chromium needs --no-sandbox; the rest keep it from calling home
# as far as flags can.
CHROMIUM_FLAGS = [
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-default-apps",
    "--disable-extensions",
    "--disable-features=NetworkTimeServiceQuerying,OptimizationHints,OptimizationGuideModelDownloading,"
    "OptimizationHintsFetching,MediaRouter,AutofillServerCommunication,Translate",
    "--disable-domain-reliability",
    "--disable-client-side-phishing-detection",
    "--no-pings",
    "--disable-breakpad",
    "--metrics-recording-only",
    "--hide-scrollbars",
    "--window-size=1000,1200",
]

A4_INCHES = (8.27, 11.69)

_NAMESPACE_MARK = "VOSTREL_PAGES_NETNS"


def isolate():
    """Runs this program again in a network namespace of its own with only
    the loopback up, where unshare and ip allow it. Returns a line that says
    which cut holds."""
    if os.environ.get(_NAMESPACE_MARK) == "1":
        return "a network namespace with only the loopback, and the recording proxy"
    unshare, ip = shutil.which("unshare"), shutil.which("ip")
    if unshare and ip:
        trial = subprocess.run([unshare, "--net", "--map-root-user", ip, "link", "set", "lo", "up"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        if trial.returncode == 0:
            os.environ[_NAMESPACE_MARK] = "1"
            os.execv(unshare, [unshare, "--net", "--map-root-user", "sh", "-c", f'"{ip}" link set lo up && exec "$0" "$@"',
                               sys.executable, *sys.argv])
    return "the recording proxy alone (no network namespace could be made here)"


def _is_service(request_line):
    """Whether a request's first line names a host of the browser's services."""
    words = request_line.split()
    if len(words) < 2:
        return False
    target = words[1]
    host = target.split("://", 1)[1] if "://" in target else target
    host = host.split("/", 1)[0].rsplit(":", 1)[0].lower()
    return any(host == d or host.endswith("." + d) for d in SERVICE_DOMAINS)


class RefusingProxy:
    """An HTTP proxy on the loopback that answers every request with 403
    and records its first line (CONNECT host:443 for https)."""

    def __init__(self):
        self._server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self._server.bind(("127.0.0.1", 0))
        self._server.listen(16)
        self.address = "127.0.0.1:%d" % self._server.getsockname()[1]
        self._requests = []
        self._changed = threading.Condition()
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def _serve(self):
        while True:
            try:
                connection, _ = self._server.accept()
            except OSError:
                return  # closed
            threading.Thread(target=self._answer, args=(connection,), daemon=True).start()

    def _answer(self, connection):
        """Reads the request's head, refuses it, records its first line. A
        connection opened ahead of a request that never comes records nothing."""
        head = b""
        with connection:
            connection.settimeout(10)
            try:
                while b"\r\n\r\n" not in head and len(head) < 65536:
                    part = connection.recv(4096)
                    if not part:
                        break
                    head += part
                if head:
                    connection.sendall(b"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
            except OSError:
                pass
        if head:
            with self._changed:
                self._requests.append(head.split(b"\r\n", 1)[0].decode("latin-1"))
                self._changed.notify_all()

    def requests(self):
        """What was asked for, less what the browser's services ask."""
        with self._changed:
            return [r for r in self._requests if not _is_service(r)]

    def service_requests(self):
        with self._changed:
            return [r for r in self._requests if _is_service(r)]

    def wait_for(self, text, timeout):
        """Waits until a request naming `text` was recorded; requests() then."""
        with self._changed:
            self._changed.wait_for(lambda: any(text in r for r in self._requests), timeout)
        return self.requests()

    def close(self):
        self._server.close()


class Browser:
    """One Chromium for a test run, every request sent to a RefusingProxy."""

    def __init__(self):
        self.proxy = RefusingProxy()
        self._profile = tempfile.mkdtemp(prefix="vostrel-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in CHROMIUM_FLAGS:
            options.add_argument(flag)
        options.add_argument("--user-data-dir=" + self._profile)
        # Every scheme and host, the loopback included, goes to the proxy.
        options.add_argument("--proxy-server=http://" + self.proxy.address)
        options.add_argument("--proxy-bypass-list=<-loopback>")
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        try:
            self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        except Exception:
            self.proxy.close()
            shutil.rmtree(self._profile, ignore_errors=True)
            raise
        self.driver.set_page_load_timeout(120)
        self.driver.set_script_timeout(120)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self.proxy.close()
            shutil.rmtree(self._profile, ignore_errors=True)

    # -- loading ------------------------------------------------------------

    def _requested_urls(self):
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls

    def open(self, path):
        """Loads a file and returns the URLs the browser requested for it,
        the document's own first."""
        self._requested_urls()  # what came before is not this page's
        self.driver.get("file://" + os.path.abspath(path))
        return self._requested_urls()

    def page_url(self, path):
        return "file://" + os.path.abspath(path)

    def alert_opened(self):
        try:
            self.driver.switch_to.alert.dismiss()
            return True
        except NoAlertPresentException:
            return False

    def run(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    # -- how the page is seen ---------------------------------------------

    def emulate(self, scheme="light", media=""):
        """The reader's colour preference, and screen or print."""
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "media": media,
            "features": [{"name": "prefers-color-scheme", "value": scheme}],
        })

    def phone(self, width=360, height=740):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})

    def desktop(self):
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def screenshot(self, path, most_height=None):
        """The whole page, not only the window, as PNG; its top `most_height`
        pixels when given."""
        size = self.driver.execute_cdp_cmd("Page.getLayoutMetrics", {})["cssContentSize"]
        height = size["height"] if most_height is None else min(size["height"], most_height)
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "captureBeyondViewport": True,
            "clip": {"x": 0, "y": 0, "width": size["width"], "height": height, "scale": 1}})
        with open(path, "wb") as out:
            out.write(base64.b64decode(shot["data"]))

    def printed_pages(self):
        """How many A4 pages the page prints on."""
        pdf = self.driver.execute_cdp_cmd("Page.printToPDF", {
            "paperWidth": A4_INCHES[0], "paperHeight": A4_INCHES[1], "preferCSSPageSize": True})
        return len(re.findall(rb"/Type\s*/Page(?![A-Za-z])", base64.b64decode(pdf["data"])))
