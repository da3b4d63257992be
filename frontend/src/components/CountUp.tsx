import { useEffect, useState } from 'react';

interface CountUpProps {
  value: number;
  suffix?: string;
  duration?: number;
}

export function CountUp({ value, suffix = '', duration = 600 }: CountUpProps) {
  const [count, setCount] = useState(0);

  useEffect(() => {
    // Timed on the frames' own clock, from the first frame: a frame's stamp is
    // when the frame began, which can lie before a clock read in this effect.
    let start: number | null = null;
    let frame = 0;
    const step = (now: number) => {
      start ??= now;
      const progress = Math.min((now - start) / duration, 1);
      const next = Math.floor(progress * value);
      setCount((shown) => (shown === next ? shown : next));
      if (progress < 1) frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [value, duration]);

  return (
    <>
      {count}
      {suffix}
    </>
  );
}
