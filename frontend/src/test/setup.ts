import { afterEach } from 'vitest';
import { cleanup, configure } from '@testing-library/react';

// Lazy pages are transformed on first import, which takes a while on a cold cache.
configure({ asyncUtilTimeout: 5000 });

// jsdom lays nothing out and has no scrolling into view.
if (typeof Element !== 'undefined') Element.prototype.scrollIntoView ??= () => undefined;

afterEach(() => {
  if (typeof window === 'undefined') return;
  cleanup();
  localStorage.clear();
  delete window.__KESTROVANE__;
});
