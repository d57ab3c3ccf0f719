// The page's side of web_game.cpp: the browser's Back as the game's back key, whether the browser
// is online, the page's address, and what the page shows around the game (its loading line, the
// closing card).
mergeInto(LibraryManager.library, {
  $SevensPage: {
    backPresses: 0,
    // Whether the history entry that the game takes Back from is the one showing.
    ownEntry: false,
    closed: false,
    listening: false,
    onPopState: function() {
      if (SevensPage.closed) return;
      ++SevensPage.backPresses;
      SevensPage.push();
    },
    push: function() {
      history.pushState({sevens: 'back'}, '');
      SevensPage.ownEntry = true;
    },
  },

  // The game's entry goes on the history at the first touch, click or key: browsers pass over
  // entries that a page adds before a person has used it.
  sevens_page_watch_back__deps: ['$SevensPage'],
  sevens_page_watch_back: function() {
    if (SevensPage.listening) return;
    SevensPage.listening = true;
    window.addEventListener('popstate', SevensPage.onPopState);
    const first = () => {
      for (const gesture of ['pointerdown', 'keydown', 'touchend']) {
        window.removeEventListener(gesture, first, {capture: true});
      }
      if (!SevensPage.closed) SevensPage.push();
    };
    for (const gesture of ['pointerdown', 'keydown', 'touchend']) {
      window.addEventListener(gesture, first, {capture: true, passive: true});
    }
  },

  sevens_page_take_back_presses__deps: ['$SevensPage'],
  sevens_page_take_back_presses: function() {
    const presses = SevensPage.backPresses;
    SevensPage.backPresses = 0;
    return presses;
  },

  sevens_page_online: function() { return navigator.onLine ? 1 : 0; },

  // The value of a parameter of the page's query, in memory of malloc; null without one.
  sevens_page_query__deps: ['malloc'],
  sevens_page_query: function(namePointer) {
    const value = new URLSearchParams(location.search).get(UTF8ToString(namePointer));
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const pointer = _malloc(size);
    stringToUTF8(value, pointer, size);
    return pointer;
  },

  sevens_page_first_frame: function() {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },

  // The game has ended: the page shows its closing card, and the next Back leaves the page.
  sevens_page_close__deps: ['$SevensPage'],
  sevens_page_close: function() {
    SevensPage.closed = true;
    window.removeEventListener('popstate', SevensPage.onPopState);
    if (SevensPage.ownEntry && history.state && history.state.sevens === 'back') history.back();
    if (Module['onClose']) Module['onClose']();
  },
});
