// Lighthouse's scores for a page, in the headless Chromium the bench has launched (Lighthouse from
// npm, as tests/web/package-lock.json has it): its categories' titles and scores out of 100. Here
// rather than in bench/ so that Node finds the package beside its lock.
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
