// The page's side of web_notifications.cpp: the Notifications API, and the taps on what it
// showed, whichever way they come back (a Notification's onclick, the service worker's message,
// the ?notification= of a page the worker opened).
mergeInto(LibraryManager.library, {
  $SevensNotifications: {
    clicks: [],
    watching: false,
    // The page's own notifications, where no worker shows them.
    shown: [],
    // Reminder ids are the game's own; anything else that comes back is left out.
    click: function(id) {
      if (typeof id !== 'string' || id === '' || id.length > 200 || /[\r\n]/.test(id)) return;
      SevensNotifications.clicks.push(id);
    },
    granted: function() {
      return typeof Notification !== 'undefined' && Notification.permission === 'granted';
    },
    registration: async function() {
      if (!('serviceWorker' in navigator)) return null;
      return (await navigator.serviceWorker.getRegistration()) ?? null;
    },
    present: async function(id, title, body) {
      const registration = await SevensNotifications.registration();
      if (registration) {
        await registration.showNotification(title, {body, tag: id, data: {sevens: id}});
        return;
      }
      const notification = new Notification(title, {body, tag: id});
      notification.onclick = () => {
        window.focus();
        notification.close();
        SevensNotifications.click(id);
      };
      SevensNotifications.shown.push(notification);
    },
  },

  sevens_notifications_watch__deps: ['$SevensNotifications'],
  sevens_notifications_watch: function() {
    if (SevensNotifications.watching) return;
    SevensNotifications.watching = true;
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.addEventListener('message', (event) => {
        if (event.data && event.data.sevens === 'notification-click') {
          SevensNotifications.click(event.data.id);
        }
      });
    }
    // A tap while the game was closed opened the page with the reminder's id. It is taken off
    // the address, so that a reload does not tap it again.
    const url = new URL(location.href);
    const opened = url.searchParams.get('notification');
    if (opened !== null) {
      SevensNotifications.click(opened);
      url.searchParams.delete('notification');
      history.replaceState(history.state, '', url.href);
    }
  },

  sevens_notifications_show__deps: ['$SevensNotifications'],
  sevens_notifications_show: function(idPointer, titlePointer, bodyPointer) {
    if (!SevensNotifications.granted()) return 0;
    const id = UTF8ToString(idPointer);
    SevensNotifications.present(id, UTF8ToString(titlePointer), UTF8ToString(bodyPointer))
        .catch(
            (failure) =>
                console.warn('the browser did not show reminder ' + id + ': ' + failure.message));
    return 1;
  },

  sevens_notifications_close_all__deps: ['$SevensNotifications'],
  sevens_notifications_close_all: function() {
    for (const notification of SevensNotifications.shown) notification.close();
    SevensNotifications.shown = [];
    SevensNotifications.registration()
        .then(async (registration) => {
          if (!registration) return;
          for (const notification of await registration.getNotifications()) {
            if (notification.data && notification.data.sevens) notification.close();
          }
        })
        .catch(() => {});
  },

  sevens_notifications_take_clicks__deps: ['$SevensNotifications', 'malloc'],
  sevens_notifications_take_clicks: function() {
    if (SevensNotifications.clicks.length === 0) return 0;
    const text = SevensNotifications.clicks.join('\n');
    SevensNotifications.clicks = [];
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  },

  sevens_notifications_ask: function() {
    if (typeof Notification === 'undefined') {
      console.info('this browser shows no notifications: reminders show inside the game');
      return;
    }
    if (Notification.permission !== 'default') return;
    Promise.resolve(Notification.requestPermission())
        .then((answer) => console.info('the player answered "' + answer + '" to showing reminders'))
        .catch(
            (failure) =>
                console.warn('the browser did not ask to show reminders: ' + failure.message));
  },
});
