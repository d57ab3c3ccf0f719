// The page's side of page_screen.cpp: the first touch asks for full screen and a landscape lock,
// and the card that asks to turn the phone shows while the page stands upright without a lock.
mergeInto(LibraryManager.library, {
  $SevensScreen: {
    // Whether the browser holds the landscape lock (it lets go when full screen ends).
    locked: false,
    card: null,
    onTurnedAway: null,
    upright: function() { return window.innerHeight > window.innerWidth; },
    update: function() {
      const card = SevensScreen.card;
      if (!card) return;
      const away = SevensScreen.upright() && !SevensScreen.locked;
      if (away === !card.hidden) return;
      card.hidden = !away;
      if (away && SevensScreen.onTurnedAway) SevensScreen.onTurnedAway();
    },
    // Each is refused in some browsers (no lock outside an installed app, no full screen in a
    // frame): the game plays without it.
    claim: async function() {
      const root = document.documentElement;
      try {
        if (root.requestFullscreen && !document.fullscreenElement) {
          await root.requestFullscreen({navigationUI: 'hide'});
        }
      } catch (refused) {
        console.info('the browser kept the page out of full screen: ' + refused.message);
      }
      try {
        if (screen.orientation && screen.orientation.lock) {
          await screen.orientation.lock('landscape');
          SevensScreen.locked = true;
          SevensScreen.update();
        }
      } catch (refused) {
        console.info('the browser did not lock the page in landscape: ' + refused.message);
      }
    },
  },

  // `callback(userData)` runs when the card comes up; the first touch or click claims the screen.
  sevens_screen_watch__deps: ['$SevensScreen'],
  sevens_screen_watch: function(callback, userData) {
    SevensScreen.card = document.getElementById('turn');
    SevensScreen.onTurnedAway = () => {{{ makeDynCall('vi', 'callback') }}}(userData);
    window.addEventListener('resize', SevensScreen.update);
    document.addEventListener('fullscreenchange', () => {
      if (!document.fullscreenElement) SevensScreen.locked = false;
      SevensScreen.update();
    });
    // Full screen needs the gesture itself: the request goes in the touch's own handler.
    const first = () => {
      for (const gesture of ['pointerdown', 'touchstart']) {
        window.removeEventListener(gesture, first, {capture: true});
      }
      SevensScreen.claim();
    };
    for (const gesture of ['pointerdown', 'touchstart']) {
      window.addEventListener(gesture, first, {capture: true, passive: true});
    }
    SevensScreen.update();
  },

  sevens_screen_unwatch__deps: ['$SevensScreen'],
  sevens_screen_unwatch: function() {
    window.removeEventListener('resize', SevensScreen.update);
    SevensScreen.onTurnedAway = null;
    if (SevensScreen.card) SevensScreen.card.hidden = true;
  },
});
