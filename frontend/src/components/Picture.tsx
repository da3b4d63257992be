import { useState, type ReactNode } from 'react';

interface PictureProps {
  src: string | null;
  alt: string;
  /** What stands in for a missing picture; also shown when the picture fails to load. */
  fallback: ReactNode;
}

/** A picture cropped to fill its box, never the web view's broken-image frame. */
export function Picture({ src, alt, fallback }: PictureProps) {
  // Remembers which address failed, so a new address is tried afresh.
  const [failed, setFailed] = useState<string | null>(null);
  if (!src || failed === src) return <>{fallback}</>;
  return <img src={src} alt={alt} onError={() => setFailed(src)} className="h-full w-full object-cover" />;
}
