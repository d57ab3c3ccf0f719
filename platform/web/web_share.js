// The page's side of web_share.cpp and web_url_opener.cpp: the share sheet, the clipboard, and
// new tabs.
mergeInto(LibraryManager.library, {
  sevens_share: function(titlePointer, titleSize, textPointer, textSize) {
    if (typeof navigator.share !== 'function') return 0;
    const shared = {title: UTF8ToString(titlePointer, titleSize),
                    text: UTF8ToString(textPointer, textSize)};
    Promise.resolve(navigator.share(shared)).then(
        () => console.info('the share sheet shared the text'),
        // A player who closes the sheet is an AbortError: nothing went wrong.
        (failure) => console.info('the share sheet did not share the text (' + failure.name +
                                  ')'));
    return 1;
  },

  sevens_clipboard_write: function(textPointer, textSize) {
    if (!navigator.clipboard || typeof navigator.clipboard.writeText !== 'function') return 0;
    navigator.clipboard.writeText(UTF8ToString(textPointer, textSize))
        .catch((failure) => console.warn('cannot put the text on the clipboard: ' +
                                         failure.name + ': ' + failure.message));
    return 1;
  },

  // The address has passed the engine's allow-list. The new tab gets no hold on this page.
  sevens_open_tab: function(addressPointer, addressSize) {
    window.open(UTF8ToString(addressPointer, addressSize), '_blank', 'noopener');
  },
});
