// Opens links that ask for a new window ("_blank") with web, mail or phone
// addresses in the desktop's default handler instead of the web view.
(() => {
  const prefixes = ['http://', 'https://', 'mailto:', 'tel:'];
  const listen = () => {
    if (!document.body) return;
    document.body.addEventListener('click', (event) => {
      let element = event.target instanceof Element ? event.target : null;
      while (element && element.localName !== 'a') element = element.parentElement;
      if (!element) return;
      const href = typeof element.href === 'string' ? element.href : element.getAttribute('href') || '';
      if (!href || !prefixes.some((prefix) => href.startsWith(prefix))) return;
      if (element.getAttribute('target') !== '_blank') return;
      event.preventDefault();
      window.__KESTROVANE__.invoke('opener.open', { url: href }).catch(() => undefined);
    });
  };
  if (document.readyState === 'interactive' || document.readyState === 'complete') listen();
  else document.addEventListener('DOMContentLoaded', listen);
})();
