// Lighthouse's scores for a page, in the headless Chromium the bench has launched (Lighthouse from
// npm, as bench/web/package-lock.json has it; scripts/bootstrap bench installs it): its categories'
// titles and scores out of 100. Beside its lock so that Node finds the package; the browser tests
// need none of it.
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';

// As a phone (Lighthouse's default) or, with desktop, as a desktop.
export async function lighthouseScores(browser, url, { desktop = false } = {}) {
  const port = Number(new URL(browser.wsEndpoint()).port);
  const { lhr } = await lighthouse(url, {
    port, output: 'json', logLevel: 'error', onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'],
  }, desktop ? desktopConfig : undefined);
  return Object.values(lhr.categories).map((c) => `${c.title} ${Math.round(c.score * 100)}`).join(', ');
}
