import { useCallback, useEffect, useState } from 'react';
import { ONBOARDING_COMPLETE_KEY } from '../lib/storageKeys';

// Decided after the first paint, so the frame shows once without the slides.
export function useOnboarding() {
  const [showOnboarding, setShowOnboarding] = useState(false);

  useEffect(() => {
    if (!localStorage.getItem(ONBOARDING_COMPLETE_KEY)) setShowOnboarding(true);
  }, []);

  const complete = useCallback(() => {
    localStorage.setItem(ONBOARDING_COMPLETE_KEY, 'true');
    setShowOnboarding(false);
  }, []);

  return { showOnboarding, complete };
}
