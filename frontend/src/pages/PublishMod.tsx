import { useEffect, useRef, useState, type FormEvent } from 'react';
import { FIELD_CLASS, LABEL_CLASS } from '../components/publish/fieldStyles';
import { ModFileButton } from '../components/publish/ModFileButton';
import { ModTypeSwitch, type ModType } from '../components/publish/ModTypeSwitch';
import { useInSight } from '../hooks/useInSight';
import { useJarFileDialog } from '../hooks/useJarFileDialog';
import { api } from '../lib/api';

export function PublishMod() {
  const [name, setName] = useState('');
  const [description, setDescription] = useState('');
  const [modType, setModType] = useState<ModType>('jar');
  const [author, setAuthor] = useState('');
  const [filePath, setFilePath] = useState('');
  const [submitting, setSubmitting] = useState(false);
  const [submitted, setSubmitted] = useState(false);
  const [error, setError] = useState('');
  const chooseJar = useJarFileDialog();
  const alive = useRef(true);
  // The answer to a submission shows at the top, maybe above the view.
  const errorRef = useInSight<HTMLDivElement>(error);
  const successRef = useInSight<HTMLDivElement>(submitted);

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  // Fields count as filled exactly as typed: blanks are content too.
  const complete = name !== '' && description !== '' && author !== '' && filePath !== '';

  const pickFile = async () => {
    try {
      const chosen = await chooseJar();
      if (!alive.current) return;
      if (typeof chosen === 'string' && chosen !== '') {
        setFilePath(chosen);
        setError('');
      }
    } catch {
      if (alive.current) setError('File picker failed. Try again.');
    }
  };

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (!complete || submitting) return;
    setSubmitting(true);
    setError('');
    try {
      await api.publishMod(filePath, name, description, modType, author);
      if (alive.current) setSubmitted(true);
    } catch {
      if (alive.current) setError('Publishing failed. Check your connection and try again.');
    } finally {
      if (alive.current) setSubmitting(false);
    }
  };

  return (
    <div className="animate-fade-in flex max-w-xl flex-col gap-7">
      <header>
        <h1 className="text-4xl font-extrabold tracking-tight text-white">Publish a mod</h1>
        <p className="mt-2 text-text-secondary">Share your creation with the community.</p>
      </header>

      {submitted ? (
        <div ref={successRef} role="status" className="glass animate-scale-in rounded-2xl border border-lime/20 p-8 text-center">
          <p className="font-bold text-lime">Your mod has been submitted for review!</p>
        </div>
      ) : (
        <form onSubmit={submit} noValidate className="card-surface flex flex-col gap-5 p-7">
          {error && (
            <div ref={errorRef} role="alert" className="rounded-xl border border-red-500/20 bg-red-500/5 px-4 py-3 text-sm text-red-400">
              {error}
            </div>
          )}
          <div>
            <label htmlFor="publish-name" className={LABEL_CLASS}>
              Mod name
            </label>
            <input
              id="publish-name"
              className={FIELD_CLASS}
              placeholder="My Awesome Mod"
              value={name}
              onChange={(e) => setName(e.target.value)}
            />
          </div>
          <div>
            <label htmlFor="publish-description" className={LABEL_CLASS}>
              Description
            </label>
            <textarea
              id="publish-description"
              rows={3}
              className={`${FIELD_CLASS} resize-none`}
              placeholder="Describe what your mod does..."
              value={description}
              onChange={(e) => setDescription(e.target.value)}
            />
          </div>
          <div>
            <span className={LABEL_CLASS}>Type</span>
            <ModTypeSwitch value={modType} onChange={setModType} />
          </div>
          <div>
            <label htmlFor="publish-author" className={LABEL_CLASS}>
              Author
            </label>
            <input
              id="publish-author"
              className={FIELD_CLASS}
              placeholder="Your name"
              value={author}
              onChange={(e) => setAuthor(e.target.value)}
            />
          </div>
          <div>
            <span className={LABEL_CLASS}>Mod file</span>
            <ModFileButton path={filePath} onPick={pickFile} />
          </div>
          <p className="text-xs text-text-muted">Mods are reviewed before publishing.</p>
          <button
            type="submit"
            disabled={!complete || submitting}
            className="w-full rounded-full bg-lime py-3 text-sm font-bold text-black transition-colors enabled:hover:bg-lime-hover disabled:cursor-not-allowed disabled:opacity-30"
          >
            {submitting ? 'Submitting...' : 'Submit for review'}
          </button>
        </form>
      )}
    </div>
  );
}
