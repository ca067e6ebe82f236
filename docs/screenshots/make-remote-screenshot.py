#!/usr/bin/env python3
"""Makes docs/screenshots/web-remote.png: the example house in a phone-sized headless Chromium
(360 x 740) beside the panel's own picture of it (panel.png), both served by the hub the build
made, with the gateway simulator answering. Loopback only.

    docs/screenshots/make-remote-screenshot.py BUILD_DIR
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, 'build'))
PORT = 18045


def status(path):
    try:
        with urllib.request.urlopen(f'http://127.0.0.1:{PORT}{path}', timeout=2) as reply:
            return reply.status
    except urllib.error.HTTPError as error:
        return error.code
    except OSError:
        return 0


def main():
    folder = tempfile.mkdtemp(prefix='quorvel-shot-')
    config = os.path.join(folder, 'config', 'QuorvelMobile')
    runtime = os.path.join(folder, 'runtime')
    os.makedirs(config)
    os.makedirs(runtime, mode=0o700)
    with open(os.path.join(config, 'QuorvelMobile.conf'), 'w') as settings:
        settings.write(f'[General]\nQ40ip=127.0.0.1\nsysteme=FS20/FS10/\nfernbedienungport={PORT}\n')
    with open(os.path.join(SOURCE, 'examples', 'Beispielhaus.qvx.in'), encoding='latin-1') as template:
        text = template.read().replace('@EXAMPLES_DIR@', os.path.join(SOURCE, 'examples'))
    project = os.path.join(folder, 'Beispielhaus.qvx')
    with open(project, 'w', encoding='latin-1') as out:
        out.write(re.sub(r'ip="[^"]*"', 'ip="127.0.0.1"', text))
    environment = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, 'config'), HOME=folder,
                       XDG_RUNTIME_DIR=runtime)
    for name in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM'):
        environment.pop(name, None)
    simulator = subprocess.Popen([os.path.join(BUILD, 'sim', 'quorvel-gateway-sim')], stdout=subprocess.DEVNULL)
    hub = subprocess.Popen([os.path.join(BUILD, 'quorvel-mobile'), '--serve', project], env=environment,
                           stderr=subprocess.DEVNULL)
    browser = None
    try:
        deadline = time.monotonic() + 10
        while status('/') != 401 and time.monotonic() < deadline:
            time.sleep(0.1)
        options = webdriver.ChromeOptions()
        for argument in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                         '--disable-background-networking', '--disable-component-update', '--disable-sync',
                         '--hide-scrollbars', f'--user-data-dir={os.path.join(folder, "profile")}'):
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        options.binary_location = shutil.which('chromium')
        browser = webdriver.Chrome(service=Service(shutil.which('chromedriver')), options=options)
        browser.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                {'width': 360, 'height': 740, 'deviceScaleFactor': 1, 'mobile': True})
        browser.get(f'http://127.0.0.1:{PORT}/')
        pair = subprocess.run([os.path.join(BUILD, 'quorvel-mobile'), '--pair'], env=environment,
                              capture_output=True, text=True, timeout=10)
        code = re.search(r'\b(\d{6})\b', pair.stdout).group(1)
        browser.find_element(By.ID, 'code').send_keys(code)
        browser.find_element(By.ID, 'device').send_keys('Handy')
        browser.find_element(By.ID, 'pair-button').click()
        WebDriverWait(browser, 10).until(lambda b: b.find_elements(By.CSS_SELECTOR, '.actor'))
        # The status pass after the handshake settles the marks.
        WebDriverWait(browser, 10).until(
            lambda b: not b.find_elements(By.CSS_SELECTOR, '.actor[data-state="initial"]'))
        time.sleep(0.5)
        phone = os.path.join(folder, 'phone.png')
        browser.save_screenshot(phone)
        subprocess.run(['montage', os.path.join(HERE, 'panel.png'), phone, '-tile', '2x1', '-geometry', '+16+16',
                        '-gravity', 'center', '-background', '#d8d8d8', os.path.join(HERE, 'web-remote.png')],
                       check=True)
    finally:
        if browser:
            browser.quit()
        hub.send_signal(signal.SIGTERM)
        hub.wait(10)
        simulator.send_signal(signal.SIGTERM)
        simulator.wait(5)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
