#!/usr/bin/env python3
"""The web remote in a real browser: headless Chromium driven through chromedriver against the
headless hub (quorvel-mobile --serve) and the gateway simulator, on loopback only.

    browser_test.py PROGRAM SIMULATOR PLAN_CENTRES EXAMPLE_TEMPLATE EXAMPLES_DIR
"""

import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

PORT = 18044
BASE = f'http://127.0.0.1:{PORT}'
GATEWAY = '127.0.0.1'
# The panel's send timeout is 2 s with two attempts: a failed command settles within 4 s.
SETTLE_SECONDS = 8

PROGRAM, SIMULATOR, PLAN_CENTRES, TEMPLATE, EXAMPLES = sys.argv[1:6]
del sys.argv[1:6]


def wait_for(predicate, timeout=10.0, step=0.05):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


class Simulator:
    """The gateway simulator, whose every received frame is a line of its output."""

    def __init__(self):
        self.lines = []
        self.process = subprocess.Popen([SIMULATOR, '--address', GATEWAY], stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, bufsize=1)
        line = self.process.stdout.readline()
        if not line.startswith('ready'):
            raise RuntimeError(f'simulator did not start: {line}')
        os.set_blocking(self.process.stdout.fileno(), False)

    def received(self):
        while True:
            line = self.process.stdout.readline()
            if not line:
                break
            self.lines.append(line.strip())
        return self.lines

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(5)


def http_status(path, cookie=None):
    request = urllib.request.Request(BASE + path)
    if cookie:
        request.add_header('Cookie', cookie)
    try:
        with urllib.request.urlopen(request, timeout=5) as reply:
            return reply.status
    except urllib.error.HTTPError as error:
        return error.code
    except OSError:
        return 0


def upgrade_status():
    with socket.create_connection(('127.0.0.1', PORT), timeout=5) as sock:
        sock.sendall(b'GET /api/live HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n'
                     b'Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\n'
                     b'Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: ' + BASE.encode() + b'\r\n\r\n')
        answer = sock.recv(4096).decode('latin-1')
    return int(answer.split(' ')[1])


class WebRemoteInABrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix='quorvel-browser-')
        config = os.path.join(cls.folder, 'config', 'QuorvelMobile')
        os.makedirs(config)
        runtime = os.path.join(cls.folder, 'runtime')
        os.makedirs(runtime, mode=0o700)
        with open(os.path.join(config, 'QuorvelMobile.conf'), 'w') as settings:
            settings.write(f'[General]\nQ40ip={GATEWAY}\nsysteme=FS20/FS10/\nfernbedienungport={PORT}\n')
        with open(TEMPLATE, encoding='latin-1') as template:
            text = template.read().replace('@EXAMPLES_DIR@', EXAMPLES)
        cls.project_text = re.sub(r'ip="[^"]*"', f'ip="{GATEWAY}"', text)
        cls.project = os.path.join(cls.folder, 'Beispielhaus.qvx')
        with open(cls.project, 'w', encoding='latin-1') as project:
            project.write(cls.project_text)

        cls.environment = dict(os.environ, XDG_CONFIG_HOME=os.path.join(cls.folder, 'config'),
                               HOME=cls.folder, XDG_RUNTIME_DIR=runtime)
        for name in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM', 'LANGUAGE', 'LC_MESSAGES'):
            cls.environment.pop(name, None)
        # The page's texts are asserted in German, the hub's language under a German locale.
        cls.environment.update(LANG='de_DE.UTF-8', LC_ALL='de_DE.UTF-8')
        cls.simulator = Simulator()
        cls.hub = subprocess.Popen([PROGRAM, '--serve', cls.project], env=cls.environment,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if not wait_for(lambda: http_status('/') == 401, 10):
            raise RuntimeError('the hub did not come up')
        cls.browsers = []
        # Two phones, paired once each: pairing more than five times a minute from one address
        # is what the remote refuses.
        cls.first = cls.paired_browser('Erstes Telefon')
        cls.second = cls.paired_browser('Zweites Telefon')

    @classmethod
    def tearDownClass(cls):
        for browser in cls.browsers:
            browser.quit()
        cls.hub.send_signal(signal.SIGTERM)
        cls.hub.wait(10)
        if cls.simulator.process.poll() is None:
            cls.simulator.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def browser(cls):
        options = webdriver.ChromeOptions()
        for argument in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                         '--disable-background-networking', '--disable-component-update', '--disable-sync',
                         '--disable-dev-shm-usage',
                         f'--user-data-dir={tempfile.mkdtemp(dir=cls.folder, prefix="profile-")}'):
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        options.binary_location = shutil.which('chromium')
        service = Service(shutil.which('chromedriver'))
        browser = webdriver.Chrome(service=service, options=options)
        cls.browsers.append(browser)
        return browser

    @classmethod
    def pairing_code(cls):
        out = cls.ask_hub('--pair')
        return re.search(r'\b(\d{6})\b', out.stdout).group(1)

    @classmethod
    def ask_hub(cls, *arguments):
        return subprocess.run([PROGRAM, *arguments], env=cls.environment, capture_output=True, text=True,
                              timeout=10)

    @staticmethod
    def resize(browser, width, height):
        browser.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                {'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})

    @classmethod
    def paired_browser(cls, name):
        browser = cls.browser()
        cls.resize(browser, 360, 740)
        browser.get(BASE + '/')
        code = cls.pairing_code()
        browser.find_element(By.ID, 'code').send_keys(code)
        browser.find_element(By.ID, 'device').send_keys(name)
        browser.find_element(By.ID, 'pair-button').click()
        WebDriverWait(browser, 10).until(lambda b: b.find_elements(By.CSS_SELECTOR, '.actor'))
        cls.observe(browser)
        return browser

    @staticmethod
    def observe(browser):
        # Every state an actor shows, in order, as the page's own elements change.
        browser.execute_script('''
            window.quorvelStates = [];
            new MutationObserver((changes) => {
                for (const change of changes)
                    window.quorvelStates.push([change.target.dataset.actor, change.target.dataset.state]);
            }).observe(document.getElementById('plan'),
                       {subtree: true, attributes: true, attributeFilter: ['data-state']});''')

    def test_1_unauthenticated_requests_are_refused(self):
        for path in ('/', '/api/house', '/app/app.js', '/api/picture/builtin-145-0.png'):
            self.assertEqual(http_status(path), 401, path)
        self.assertEqual(upgrade_status(), 401)

    def test_2_pictures_lie_where_the_panel_puts_them(self):
        browser = self.first
        for width, height in ((360, 740), (1280, 800)):
            self.resize(browser, width, height)
            WebDriverWait(browser, 5).until(lambda b: b.execute_script('return window.innerWidth') == width)
            time.sleep(0.2)
            expected = json.loads(subprocess.run([PLAN_CENTRES, str(width), str(height), self.project],
                                                 capture_output=True, text=True, check=True).stdout)
            rooms = browser.find_elements(By.CSS_SELECTOR, '#room-menu li')
            self.assertEqual(len(rooms), len(expected))
            for index, centres in enumerate(expected):
                browser.find_element(By.ID, 'room-button').click()
                browser.find_elements(By.CSS_SELECTOR, '#room-menu li')[index].click()
                actual = browser.execute_script('''
                    return [...document.querySelectorAll('.actor')].map((node) => {
                        const box = node.getBoundingClientRect();
                        return [box.left + box.width / 2, box.top + box.height / 2];
                    });''')
                self.assertEqual(len(actual), len(centres), f'room {index}')
                for (x, y), (ex, ey) in zip(actual, centres):
                    self.assertLessEqual(abs(x - ex), 0.01 * width, f'{width}x{height} room {index}')
                    self.assertLessEqual(abs(y - ey), 0.01 * height, f'{width}x{height} room {index}')
        self.resize(browser, 360, 740)
        browser.find_element(By.ID, 'room-button').click()
        browser.find_elements(By.CSS_SELECTOR, '#room-menu li')[0].click()

    def states_of(self, browser, actor):
        return [state for who, state in browser.execute_script('return window.quorvelStates;') if who == actor]

    def test_3_a_tap_sends_the_frame_and_every_browser_shows_sending_then_confirmed(self):
        first, second = self.first, self.second
        # The status pass right after the handshake settles first: only the tap's states count.
        self.assertTrue(wait_for(lambda: not first.find_elements(By.CSS_SELECTOR, '.actor[data-state="initial"]'),
                                 SETTLE_SECONDS))
        for browser in (first, second):
            browser.execute_script('window.quorvelStates = [];')
        switch = first.find_element(By.CSS_SELECTOR, 'button.actor')
        actor = switch.get_attribute('data-actor')
        pressed = switch.get_attribute('aria-pressed')
        before = len(self.simulator.received())
        switch.click()
        for browser in (first, second):
            self.assertTrue(wait_for(lambda: len(self.states_of(browser, actor)) >= 2, SETTLE_SECONDS))
            self.assertEqual(self.states_of(browser, actor)[:2], ['sending', 'confirmed'])
        self.assertNotEqual(second.find_element(By.CSS_SELECTOR, f'[data-actor="{actor}"]')
                            .get_attribute('aria-pressed'), pressed)
        commands = [line for line in self.simulator.received()[before:] if line.startswith('command')]
        self.assertEqual(len(commands), 1, commands)
        value = 255 if pressed == 'false' else 0
        self.assertRegex(commands[0], rf'value {value} ')

    def test_4_a_failed_command_rolls_back_on_every_browser(self):
        first, second = self.first, self.second
        for browser in (first, second):
            browser.execute_script('window.quorvelStates = [];')
        switch = first.find_element(By.CSS_SELECTOR, 'button.actor')
        actor = switch.get_attribute('data-actor')
        pressed = switch.get_attribute('aria-pressed')
        self.simulator.stop()
        switch.click()
        for browser in (first, second):
            self.assertTrue(wait_for(lambda: len(self.states_of(browser, actor)) >= 2, SETTLE_SECONDS))
            self.assertEqual(self.states_of(browser, actor)[:2], ['sending', 'failed'])
            node = browser.find_element(By.CSS_SELECTOR, f'[data-actor="{actor}"]')
            self.assertEqual(node.get_attribute('aria-pressed'), pressed)

    def test_5_a_dropped_connection_is_said_and_comes_back_with_the_hubs_state(self):
        page = self.first
        banner = lambda: page.find_element(By.ID, 'connection')
        self.hub.send_signal(signal.SIGTERM)
        self.hub.wait(10)
        self.assertTrue(wait_for(lambda: banner().is_displayed(), 5))
        self.assertEqual(banner().text, 'Verbindung getrennt')
        type(self).hub = subprocess.Popen([PROGRAM, '--serve', self.project], env=self.environment,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        # The page tries again by itself, with pauses that grow to at most ten seconds.
        self.assertTrue(wait_for(lambda: not banner().is_displayed(), 20))
        self.assertTrue(page.find_elements(By.CSS_SELECTOR, '.actor'))

    def test_6_a_revoked_device_loses_its_open_page_within_a_second(self):
        page, other = self.first, self.second
        for browser in (page, other):
            self.assertTrue(wait_for(lambda: not browser.find_element(By.ID, 'connection').is_displayed(), 20))
        cookie = '; '.join(f"{c['name']}={c['value']}" for c in page.get_cookies())
        self.assertEqual(http_status('/api/house', cookie), 200)
        # What the banner says, and when, kept where the page's reload does not wipe it.
        page.execute_script('''
            sessionStorage.clear();
            const banner = document.getElementById('connection');
            new MutationObserver(() => {
                if (!banner.hidden && !sessionStorage.getItem('shown'))
                    sessionStorage.setItem('shown', JSON.stringify([banner.textContent, Date.now()]));
            }).observe(banner, {attributes: true, childList: true, characterData: true, subtree: true});''')

        unknown = self.ask_hub('--revoke', 'Niemandes Telefon')
        self.assertEqual(unknown.returncode, 1)
        self.assertIn('Erstes Telefon', unknown.stderr)
        self.assertFalse(page.find_element(By.ID, 'connection').is_displayed())

        started = time.time()
        revoked = self.ask_hub('--revoke', 'Erstes Telefon')
        self.assertEqual(revoked.returncode, 0, revoked.stderr)
        # The page goes back to pairing: the house it asks for on the way is refused.
        self.assertTrue(wait_for(lambda: page.find_elements(By.ID, 'code'), max(0.0, started + 1.0 - time.time())),
                        'the revoked page still shows the house after a second')
        text, at = json.loads(page.execute_script("return sessionStorage.getItem('shown');"))
        self.assertEqual(text, 'Verbindung getrennt')
        self.assertLessEqual(at / 1000 - started, 1.0)
        self.assertEqual(page.execute_script("return performance.getEntriesByType('navigation')[0].responseStatus;"),
                         401)
        self.assertEqual(page.execute_script('''
            return fetch('/api/house', {cache: 'no-store', credentials: 'same-origin'})
                .then((reply) => reply.status);'''), 401)
        self.assertEqual(http_status('/api/house', cookie), 401)
        self.assertEqual(http_status('/', cookie), 401)
        # Only the named device is gone.
        time.sleep(0.5)
        self.assertFalse(other.find_element(By.ID, 'connection').is_displayed())
        self.assertTrue(other.find_elements(By.CSS_SELECTOR, '.actor'))


if __name__ == '__main__':
    unittest.main(verbosity=2)
