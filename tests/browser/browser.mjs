// Each browser behind the same few operations, driven by the npm packages of package-lock.json:
// Chromium over CDP and Firefox ESR over WebDriver BiDi with puppeteer-core, WebKitGTK's MiniBrowser
// over WebDriver with selenium-webdriver (run it under xvfb-run). Debian's browsers, none downloaded.
//   await oeffnen(NAME, SIZE): NAME chromium, firefox or webkit; SIZE null, or { width, height } of a
//   touch screen
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import process from 'node:process';

const FRIST = 20000;

async function puppeteerBrowser(produkt, ausfuehrbar, bildschirmGroesse) {
    const { default: puppeteer } = await import('puppeteer-core');
    const argumente = produkt === 'chrome'
        ? ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
            '--disable-gpu', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])]
        : [];
    const browser = await puppeteer.launch({ browser: produkt, executablePath: ausfuehrbar, headless: true, args: argumente });
    const page = (await browser.pages())[0] ?? await browser.newPage();
    const geladen = [];
    // A data: address is no request: the browser has what it names already.
    page.on('request', (r) => r.url().startsWith('data:') || geladen.push(r.url()));
    if (bildschirmGroesse) {
        await page.setViewport({ ...bildschirmGroesse, hasTouch: produkt === 'chrome', isMobile: produkt === 'chrome' });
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
        laden: (url) => page.goto(url),
        ausfuehren: (skript, ...werte) => page.evaluate(skript, ...werte),
        tippen: async (zeichen) => {
            const namen = { '\n': ['Enter'], '\b': ['Backspace'], '\x04': ['d', true], '\x03': ['c', true] };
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
        beenden: () => browser.close(),
    };
}

async function webkitBrowser(bildschirmGroesse) {
    const { Builder, By, Key } = await import('selenium-webdriver');
    // Debian installs it under the machine's triplet: /usr/lib/TRIPLET/webkit2gtk-4.1/MiniBrowser.
    const minibrowser = readdirSync('/usr/lib').map((d) => `/usr/lib/${d}/webkit2gtk-4.1/MiniBrowser`).find(existsSync);
    if (!minibrowser) {
        throw new Error('no MiniBrowser of WebKitGTK in /usr/lib/*/webkit2gtk-4.1 (Debian package libwebkit2gtk-4.1-0)');
    }
    const port = 4400 + (process.pid % 1000);
    const treiber = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { stdio: 'ignore' });
    const bis = Date.now() + FRIST;
    let driver = null;
    while (!driver) {
        try {
            driver = await new Builder().usingServer(`http://127.0.0.1:${port}`)
                .withCapabilities({ browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary: minibrowser, args: ['--automation'] } })
                .build();
        } catch (e) {
            if (Date.now() > bis) {
                treiber.kill();
                throw e;
            }
            await new Promise((weiter) => setTimeout(weiter, 200));
        }
    }
    if (bildschirmGroesse) {
        await driver.manage().window().setRect(bildschirmGroesse);
    }
    const namen = { '\n': Key.ENTER, '\b': Key.BACK_SPACE };
    return {
        geladen: null,
        laden: (url) => driver.get(url),
        ausfuehren: (skript, ...werte) => driver.executeScript(`return (${skript})(...arguments)`, ...werte),
        tippen: async (zeichen) => {
            const aktionen = driver.actions();
            if (zeichen === '\x04' || zeichen === '\x03') {
                await aktionen.keyDown(Key.CONTROL).sendKeys(zeichen === '\x04' ? 'd' : 'c').keyUp(Key.CONTROL).perform();
            } else {
                await aktionen.sendKeys(namen[zeichen] ?? zeichen).perform();
            }
        },
        antippen: async (auswahl) => driver.findElement(By.css(auswahl)).click(),
        beenden: async () => {
            await driver.quit();
            treiber.kill();
        },
    };
}

export async function oeffnen(name, bildschirmGroesse) {
    if (name === 'webkit') {
        return webkitBrowser(bildschirmGroesse);
    }
    if (name === 'firefox') {
        return puppeteerBrowser('firefox', '/usr/bin/firefox-esr', bildschirmGroesse);
    }
    if (name === 'chromium') {
        return puppeteerBrowser('chrome', '/usr/bin/chromium', bildschirmGroesse);
    }
    return null;
}
