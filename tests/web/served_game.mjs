// The setting of a browser test file of the game: the built page served on a loopback port and
// one Chromium for the file's tests (node:test's before and after), with a browser profile of its
// own for each test, whose storage starts empty and dies with it.
import {after, before} from 'node:test';

import {startServer} from '../../web/serve.mjs';
import {launchChromium, setting} from './harness.mjs';

export function servedGame() {
  const game = {server: null, chromium: null};
  before(async () => {
    game.server = await startServer({root: setting('SEVENS_WEB_PAGE'), port: 0});
    game.chromium = await launchChromium();
  });
  after(async () => {
    await game.chromium?.close();
    await game.server?.close();
  });
  game.freshContext = async (t) => {
    const context = await game.chromium.browser.createBrowserContext();
    t.after(() => context.close());
    return context;
  };
  return game;
}
