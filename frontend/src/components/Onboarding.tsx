import { useRef, useState } from 'react';
import { Box, Check, ChevronRight, Globe, Layers, Sparkles, Zap, type LucideIcon } from 'lucide-react';
import { useFocusInside } from '../hooks/useFocusInside';

export const SLIDES: readonly { icon: LucideIcon; title: string; description: string }[] = [
  {
    icon: Sparkles,
    title: 'Welcome to Kestrovane',
    description: 'The ultimate Minecraft mod manager. Built for speed, made for creators.',
  },
  {
    icon: Globe,
    title: 'Browse & Discover',
    description: 'Explore thousands of mods from Modrinth and the community marketplace. Find exactly what you need.',
  },
  {
    icon: Layers,
    title: 'Profiles',
    description: 'Switch between different mod configurations instantly. Survival, PvP, Creative - one click away.',
  },
  {
    icon: Zap,
    title: 'Performance',
    description: 'Auto-install performance mods with one click. Optimized JVM arguments and smart recommendations.',
  },
  {
    icon: Box,
    title: "You're ready",
    description: 'Start exploring the marketplace and building your perfect mod setup.',
  },
];

interface OnboardingProps {
  onComplete: () => void;
}

// Stepped through once; there is deliberately no way back, skip or close.
export function Onboarding({ onComplete }: OnboardingProps) {
  const [index, setIndex] = useState(0);
  const layer = useRef<HTMLDivElement>(null);
  useFocusInside(layer);
  const slide = SLIDES[index] ?? SLIDES[0]!;
  const last = index === SLIDES.length - 1;
  const Icon = slide.icon;

  return (
    <div
      ref={layer}
      data-testid="onboarding"
      className="animate-fade-in fixed inset-0 z-[100] flex items-center justify-center bg-black/80 backdrop-blur-md"
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-label={slide.title}
        className="animate-scale-in glass w-full max-w-lg rounded-3xl border border-border p-8 text-center md:p-10"
      >
        <div className="animate-pulse-glow mx-auto mb-6 flex h-24 w-24 items-center justify-center rounded-3xl bg-lime-dim">
          <Icon size={48} strokeWidth={1.5} className="text-lime" />
        </div>
        <h2 className="mb-3 text-2xl font-extrabold tracking-tight text-white md:text-3xl">{slide.title}</h2>
        <p className="mx-auto mb-8 max-w-sm text-sm leading-relaxed text-text-secondary md:text-base">
          {slide.description}
        </p>
        <div className="mb-8 flex justify-center gap-2">
          {SLIDES.map((s, i) => (
            <span
              key={s.title}
              data-testid="progress-mark"
              className={[
                'h-1.5 rounded-full transition-all duration-300',
                i === index ? 'w-8 bg-lime' : i < index ? 'w-4 bg-lime/40' : 'w-4 bg-white/10',
              ].join(' ')}
            />
          ))}
        </div>
        <button
          type="button"
          onClick={() => (last ? onComplete() : setIndex(index + 1))}
          className="inline-flex items-center gap-2.5 rounded-full bg-lime px-8 py-3.5 text-sm font-bold text-black transition-all duration-200 hover:bg-lime-hover active:scale-[0.97]"
        >
          {last ? (
            <>
              <Check size={16} strokeWidth={2.5} />
              Get started
            </>
          ) : (
            <>
              Next
              <ChevronRight size={16} strokeWidth={2.5} />
            </>
          )}
        </button>
      </div>
    </div>
  );
}
