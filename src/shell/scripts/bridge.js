// The application bridge, placed into every frame of the application's own
// pages (and no other) before any page script runs. Calls cross to the shell
// through the relay of the shell's own script world (relay.js) as synchronous
// window events carrying JSON text; the relay adds where the call came from,
// so a page cannot pose as another.
(() => {
  if (window.__KESTROVANE__) return;
  const key = '__KESTROVANE_RUN_KEY__';
  const pending = new Map();
  let nextId = 1;

  window.addEventListener('kestrovane:answer', (event) => {
    if (typeof event.detail !== 'string') return;
    let answer;
    try {
      answer = JSON.parse(event.detail);
    } catch {
      return;
    }
    const call = pending.get(answer.id);
    if (!call) return;
    pending.delete(answer.id);
    if (answer.ok) call.resolve(answer.value);
    else call.reject(answer.error);
  });

  // Callbacks the shell calls by id (event listeners, menu items). Random ids,
  // so a callback left over from an earlier page never reaches this one's.
  const callbacks = new Map();
  function registerCallback(callback) {
    let id;
    do id = crypto.getRandomValues(new Uint32Array(1))[0];
    while (id === 0 || callbacks.has(id));
    callbacks.set(id, callback);
    return id;
  }
  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  window.addEventListener('kestrovane:callback', (event) => {
    if (typeof event.detail !== 'string') return;
    let message;
    try {
      message = JSON.parse(event.detail);
    } catch {
      return;
    }
    const callback = callbacks.get(message.handler);
    if (callback) callback(message.value);
  });

  function invoke(cmd, args) {
    return new Promise((resolve, reject) => {
      const id = nextId++;
      const bytes = args instanceof ArrayBuffer || ArrayBuffer.isView(args);
      let text;
      try {
        text = JSON.stringify({ id, key, cmd: String(cmd), args: bytes || args === undefined ? {} : args, bytes });
      } catch (error) {
        reject(String(error));
        return;
      }
      pending.set(id, { resolve, reject });
      window.dispatchEvent(new CustomEvent('kestrovane:call', { detail: text }));
    });
  }

  // Listens to `event`; answers the function that stops listening.
  async function listen(event, callback) {
    const handler = registerCallback(callback);
    try {
      const eventId = await invoke('event.listen', { event, handler });
      return () => {
        unregisterCallback(handler);
        return invoke('event.unlisten', { event, eventId });
      };
    } catch (error) {
      unregisterCallback(handler);
      throw error;
    }
  }

  const nothing = () => undefined;
  const shell = Object.freeze({
    minimize: () => invoke('window.minimize').then(nothing),
    toggleMaximize: () => invoke('window.toggle_maximize').then(nothing),
    close: () => invoke('window.close').then(nothing),
    startDragging: () => invoke('window.start_dragging').then(nothing),
    openFileDialog: (options) => invoke('dialog.open', options ?? {}),
    openUrl: (url) => invoke('opener.open', { url }).then(nothing),
  });

  Object.defineProperty(window, '__KESTROVANE__', {
    value: Object.freeze({ invoke, key, shell, registerCallback, unregisterCallback, listen }),
    enumerable: false,
    writable: false,
    configurable: false,
  });
})();
