// The page's side of local_storage.cpp: localStorage, whose every failure (switched off, a full
// quota) comes back as a text rather than a thrown error.
mergeInto(LibraryManager.library, {
  $SevensStorage: {
    // A text in memory of malloc, for the C++ side to free.
    give: function(text) {
      const size = lengthBytesUTF8(text) + 1;
      const pointer = _malloc(size);
      stringToUTF8(text, pointer, size);
      return pointer;
    },
    why: function(failure) {
      return (failure && failure.name ? failure.name + ': ' : '') +
             (failure && failure.message ? failure.message : String(failure));
    },
    askedToKeep: false,
  },

  sevens_local_storage_read__deps: ['$SevensStorage', 'malloc'],
  sevens_local_storage_read: function(keyPointer, keySize, textOut, errorOut) {
    HEAP32[textOut >> 2] = 0;
    HEAP32[errorOut >> 2] = 0;
    try {
      const text = window.localStorage.getItem(UTF8ToString(keyPointer, keySize));
      if (text !== null) HEAP32[textOut >> 2] = SevensStorage.give(text);
      return 1;
    } catch (failure) {
      HEAP32[errorOut >> 2] = SevensStorage.give(SevensStorage.why(failure));
      return 0;
    }
  },

  sevens_local_storage_write__deps: ['$SevensStorage', 'malloc'],
  sevens_local_storage_write: function(keyPointer, keySize, textPointer, textSize) {
    try {
      window.localStorage.setItem(UTF8ToString(keyPointer, keySize),
                                  UTF8ToString(textPointer, textSize));
      return 0;
    } catch (failure) {
      return SevensStorage.give(SevensStorage.why(failure));
    }
  },

  sevens_local_storage_persist__deps: ['$SevensStorage'],
  sevens_local_storage_persist: function() {
    if (SevensStorage.askedToKeep) return;
    SevensStorage.askedToKeep = true;
    if (!navigator.storage || typeof navigator.storage.persist !== 'function') {
      console.info('this browser cannot be asked to keep the game\'s data');
      return;
    }
    Promise.resolve(navigator.storage.persist()).then(
        (kept) => console.info(kept ? 'the browser keeps the game\'s data'
                                    : 'the browser may clear the game\'s data to make room'),
        (failure) => console.warn('the browser was not asked to keep the game\'s data: ' +
                                  SevensStorage.why(failure)));
  },
});
