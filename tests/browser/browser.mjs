// Each browser behind the same few operations, driven by the npm packages of package-lock.json:
// Chromium over CDP and Firefox ESR over WebDriver BiDi with puppeteer-core, WebKitGTK's MiniBrowser
// over WebDriver with selenium-webdriver (run it under xvfb-run). Debian's browsers, none downloaded.
// Requests to any host: the drivers of Chromium and Firefox report every one that a page makes (both
// browsers also make requests of their own to their vendors' hosts, which are no page's); WebKitGTK's
// reports none, so it sends every request that is not for the loopback to the proxy given, which the
// test runs to count them. (WebKitGTK takes the proxy from its environment: given as WebDriver's proxy
// capability, it now and then never starts a session.)
//   await oeffnen(NAME, { bildschirm, proxy, ohneSkript }): NAME chromium, firefox or webkit;
//   bildschirm null, or { width, height } of a touch screen; proxy the port of the counting proxy, or
//   null; ohneSkript: pages run no script, as a file's preview on an iPad runs none; namen: host names
//   that Chromium and Firefox resolve to the loopback, for an origin that is no secure context (WebKit
//   asks the proxy for them); ohneSpeicher: the browser keeps nothing for pages (Chromium with all
//   cookies blocked, Firefox with service workers off)
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';

const FRIST = 20000;

const antwortet = (versprochen, was) => Promise.race([versprochen,
    new Promise((_, nein) => setTimeout(() => nein(new Error(`${was} within ${2 * FRIST / 1000} s`)), 2 * FRIST).unref())]);

async function puppeteerBrowser(produkt, ausfuehrbar, { bildschirm, ohneSkript, namen, ohneSpeicher }) {
    const { default: puppeteer } = await import('puppeteer-core');
    const argumente = produkt === 'chrome'
        ? ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
            '--disable-gpu', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
            ...(namen.length ? [`--host-resolver-rules=${namen.map((n) => `MAP ${n} 127.0.0.1`).join(',')}`] : [])]
        : [];
    // Chromium's setting as a profile of its own holds it.
    const profil = ohneSpeicher && produkt === 'chrome' ? mkdtempSync(path.join(os.tmpdir(), 'profil-')) : undefined;
    if (profil) {
        mkdirSync(path.join(profil, 'Default'));
        writeFileSync(path.join(profil, 'Default', 'Preferences'),
            JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
    }
    const browser = await puppeteer.launch({
        browser: produkt, executablePath: ausfuehrbar, headless: true, args: argumente, userDataDir: profil,
        extraPrefsFirefox: {
            ...(ohneSkript ? { 'javascript.enabled': false } : {}),
            ...(namen.length ? { 'network.dns.localDomains': namen.join(',') } : {}),
            ...(ohneSpeicher ? { 'dom.serviceWorkers.enabled': false } : {}),
        },
    });
    const page = (await browser.pages())[0] ?? await browser.newPage();
    if (ohneSkript && produkt === 'chrome') {
        await page.setJavaScriptEnabled(false);
    }
    const geladen = [];
    // A data: address is no request: the browser has what it names already.
    page.on('request', (r) => r.url().startsWith('data:') || geladen.push(r.url()));
    const fehler = [];
    page.on('pageerror', (e) => fehler.push(`page error: ${e.message ?? e}`));
    page.on('console', (m) => m.type() === 'error' && fehler.push(`console error: ${m.text()}`));
    if (bildschirm) {
        await page.setViewport({ ...bildschirm, hasTouch: produkt === 'chrome', isMobile: produkt === 'chrome' });
    }
    const taste = async (name, strg) => {
        if (strg) {
            await page.keyboard.down('Control');
        }
        await page.keyboard.press(name);
        if (strg) {
            await page.keyboard.up('Control');
        }
    };
    return {
        geladen,
        fehler,
        // (Once, under load, an evaluation in Chromium never answered, right after a navigation
        // that failed, and held the web app's test for ten minutes; once a navigation that came
        // after one that failed never ended, for fifteen: an answer that does not come is an error.)
        laden: (url) => antwortet(page.goto(url), 'the navigation did not end'),
        ausfuehren: (skript, ...werte) => antwortet(page.evaluate(skript, ...werte), 'the page gave no answer'),
        einfuegen: (quelltext) => page.evaluate(quelltext),
        tippen: async (zeichen) => {
            const namen = { '\n': ['Enter'], '\b': ['Backspace'], '\x04': ['d', true], '\x03': ['c', true], '\x16': ['v', true], '\x01': ['a', true] };
            if (namen[zeichen]) {
                await taste(...namen[zeichen]);
            } else {
                await page.keyboard.type(zeichen);
            }
        },
        antippen: async (auswahl) => {
            const feld = await page.$(auswahl);
            if (produkt === 'chrome') {
                await feld.tap();
            } else {
                await feld.click();
            }
        },
        // (a touch screen stays one, a computer's screen one without touch: a change would load the page anew)
        groesse: (neu) => page.setViewport({ ...neu, hasTouch: produkt === 'chrome' && Boolean(bildschirm),
            isMobile: produkt === 'chrome' && Boolean(bildschirm) }),
        // Printed media, and the device's settings (light or dark, forced colours), where the driver can
        // show the page so.
        druck: produkt === 'chrome' ? (art) => page.emulateMediaType(art) : null,
        // (forced-colors only over Chromium's own protocol: puppeteer's emulation does not take it)
        medien: produkt === 'chrome' ? async (merkmale) => (await page.createCDPSession())
            .send('Emulation.setEmulatedMedia', { features: merkmale }) : null,
        bild: (datei) => page.screenshot({ path: datei, fullPage: true }),
        // Chromium's own protocol, for what only it can say (whether an app can be installed).
        cdp: produkt === 'chrome' ? () => page.createCDPSession() : null,
        protokoll: () => '',
        beenden: async () => {
            await browser.close();
            if (profil) {
                rmSync(profil, { recursive: true, force: true });
            }
        },
    };
}

async function webkitBrowser({ bildschirm, proxy, ohneSkript }) {
    const { Builder, By, Key } = await import('selenium-webdriver');
    const { findFreePort } = (await import('selenium-webdriver/net/portprober.js')).default;
    // Debian installs it under the machine's triplet: /usr/lib/TRIPLET/webkit2gtk-4.1/MiniBrowser.
    const minibrowser = readdirSync('/usr/lib').map((d) => `/usr/lib/${d}/webkit2gtk-4.1/MiniBrowser`).find(existsSync);
    if (!minibrowser) {
        throw new Error('no MiniBrowser of WebKitGTK in /usr/lib/*/webkit2gtk-4.1 (Debian package libwebkit2gtk-4.1-0)');
    }
    const umgebung = proxy ? {
        ...process.env, http_proxy: `http://127.0.0.1:${proxy}`, https_proxy: `http://127.0.0.1:${proxy}`, no_proxy: '127.0.0.1,localhost',
    } : process.env;
    const faehigkeiten = {
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': {
            binary: minibrowser, args: ['--automation', ...(ohneSkript ? ['--enable-javascript=false'] : [])],
        },
    };
    // The driver on a port that the system has just found free, its output kept for a failure. It gives
    // MiniBrowser a port for its inspector that it found free itself, in the same way: where another
    // test took either port first (CI runs twice as many tests as cores), the browser never comes
    // ("Address already in use"), and the driver is started again, on new ports, up to three times.
    const starten = async () => {
        const port = await findFreePort('127.0.0.1');
        const treiber = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { stdio: ['ignore', 'pipe', 'pipe'], env: umgebung });
        let ausgabe = '';
        treiber.stdout.on('data', (d) => { ausgabe += d; });
        treiber.stderr.on('data', (d) => { ausgabe += d; });
        const protokoll = () => `WebKitWebDriver on port ${port} wrote:\n${ausgabe || '(nothing)'}`;
        const bis = Date.now() + FRIST;
        for (;;) {
            try {
                // A session that the driver never answers is a failure too, with what the driver said.
                const driver = await Promise.race([
                    new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(faehigkeiten).build(),
                    new Promise((_, nein) => setTimeout(() => nein(new Error('no session within 20 s')), FRIST))]);
                return { driver, treiber, protokoll };
            } catch (e) {
                if (Date.now() > bis || treiber.exitCode !== null) {
                    treiber.kill();
                    throw Object.assign(new Error(`${e.message}\n${protokoll()}`), { portBesetzt: /Address already in use/.test(ausgabe) });
                }
                await new Promise((weiter) => setTimeout(weiter, 200));
            }
        }
    };
    let gestartet = null;
    for (let versuch = 1; !gestartet; versuch++) {
        try {
            gestartet = await starten();
        } catch (e) {
            if (!e.portBesetzt || versuch === 3) {
                throw e;
            }
        }
    }
    const { driver, treiber, protokoll } = gestartet;
    if (bildschirm) {
        await driver.manage().window().setRect(bildschirm);
    }
    const namen = { '\n': Key.ENTER, '\b': Key.BACK_SPACE, ' ': Key.SPACE };
    return {
        geladen: null,
        fehler: [],
        laden: (url) => driver.get(url),
        ausfuehren: (skript, ...werte) => driver.executeScript(`return (${skript})(...arguments)`, ...werte),
        einfuegen: (quelltext) => driver.executeScript(quelltext),
        tippen: async (zeichen) => {
            const aktionen = driver.actions();
            const strg = { '\x04': 'd', '\x03': 'c', '\x16': 'v', '\x01': 'a' }[zeichen];
            if (strg) {
                await aktionen.keyDown(Key.CONTROL).sendKeys(strg).keyUp(Key.CONTROL).perform();
            } else {
                await aktionen.sendKeys(namen[zeichen] ?? zeichen).perform();
            }
        },
        antippen: async (auswahl) => driver.findElement(By.css(auswahl)).click(),
        groesse: (neu) => driver.manage().window().setRect(neu),
        druck: null,
        medien: null,
        bild: async (datei) => writeFileSync(datei, await driver.takeScreenshot(), 'base64'),
        cdp: null,
        protokoll,
        beenden: async () => {
            await driver.quit();
            treiber.kill();
        },
    };
}

export async function oeffnen(name, wie = {}) {
    const mit = { bildschirm: null, proxy: null, ohneSkript: false, namen: [], ohneSpeicher: false, ...wie };
    if (name === 'webkit') {
        return webkitBrowser(mit);
    }
    if (name === 'firefox') {
        return puppeteerBrowser('firefox', '/usr/bin/firefox-esr', mit);
    }
    if (name === 'chromium') {
        return puppeteerBrowser('chrome', '/usr/bin/chromium', mit);
    }
    return null;
}
