// The page's side of FetchHttpTransport (fetch_http_transport.cpp): one fetch() per transfer, its
// body read piece by piece from the response's stream and handed to the C++ side as it comes.
// A fetch that the C++ side aborts is forgotten at once, so nothing of it reaches C++ again.
mergeInto(LibraryManager.library, {
  $SevensFetches: {
    next: 1,
    // id -> {controller, timer, timedOut}, while the fetch is under way; made when the page
    // starts, since the library's values are written into the page as text.
    live: null,
  },
  $SevensFetches__postset: 'SevensFetches.live = new Map();',

  sevens_fetch_start__deps: ['$SevensFetches', 'malloc', 'free'],
  sevens_fetch_start: function(fetchPtr, urlPtr, timeoutMs) {
    const url = UTF8ToString(urlPtr);
    const id = SevensFetches.next++;
    const record = {controller: new AbortController(), timedOut: false};
    record.timer = setTimeout(function() {
      record.timedOut = true;
      record.controller.abort();
    }, timeoutMs);
    SevensFetches.live.set(id, record);
    const live = function() { return SevensFetches.live.get(id) === record; };

    const withString = function(text, use) {
      const size = lengthBytesUTF8(text) + 1;
      const pointer = _malloc(size);
      stringToUTF8(text, pointer, size);
      try {
        return use(pointer);
      } finally {
        _free(pointer);
      }
    };
    const finish = function(error) {
      clearTimeout(record.timer);
      SevensFetches.live.delete(id);
      withString(error, function(pointer) { _sevens_fetch_finished(fetchPtr, pointer); });
    };
    // The C++ side has said to stop: the rest of the body is not wanted.
    const stop = function() {
      clearTimeout(record.timer);
      record.controller.abort();
    };

    const run = async function() {
      try {
        // The configuration and the pictures are asked for afresh every time, as on the desktop,
        // and the servers they come from learn nothing of the player or the page.
        const response = await fetch(url, {
          signal: record.controller.signal,
          cache: 'no-store',
          credentials: 'omit',
          referrerPolicy: 'no-referrer',
          redirect: 'follow',
        });
        if (!live()) return;
        const header = response.headers.get('Content-Length');
        const announced = header !== null && /^[0-9]+$/.test(header) ? Number(header) : -1;
        const finalUrl = response.redirected ? response.url : url;
        const headTaken = withString(finalUrl, function(pointer) {
          return _sevens_fetch_response(fetchPtr, response.status, pointer, announced >= 0 ? 1 : 0,
                                        announced >= 0 ? announced : 0);
        });
        if (!headTaken) {
          stop();
          finish('');
          return;
        }
        if (response.body) {
          const reader = response.body.getReader();
          for (;;) {
            const piece = await reader.read();
            if (!live()) return;
            if (piece.done) break;
            if (piece.value.length === 0) continue;
            const bytes = _malloc(piece.value.length);
            HEAPU8.set(piece.value, bytes);
            const taken = _sevens_fetch_body(fetchPtr, bytes, piece.value.length);
            _free(bytes);
            if (!taken) {
              stop();
              break;
            }
          }
        }
        finish('');
      } catch (failure) {
        if (!live()) return;
        finish(record.timedOut ? 'Operation timed out after ' + timeoutMs + ' milliseconds' :
                                 'fetch failed: ' + failure.message);
      }
    };
    run();
    return id;
  },

  sevens_fetch_abort__deps: ['$SevensFetches'],
  sevens_fetch_abort: function(id) {
    const record = SevensFetches.live.get(id);
    if (!record) return;
    SevensFetches.live.delete(id);
    clearTimeout(record.timer);
    record.controller.abort();
  },
});
