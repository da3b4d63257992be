import { formatDownloads } from '../../lib/formatDownloads';
import type { ModrinthSearchResult } from '../../lib/types';
import { CatalogueCard, Tag } from './CatalogueCard';

function loaderTagLook(modType: string): string {
  if (modType === 'fabric') return 'bg-lime-dim text-lime';
  if (modType === 'forge') return 'bg-orange-500/10 text-orange-400';
  return 'bg-blue-500/10 text-blue-400';
}

interface ModrinthModCardProps {
  result: ModrinthSearchResult;
  onOpen: () => void;
}

export function ModrinthModCard({ result, onOpen }: ModrinthModCardProps) {
  return (
    <CatalogueCard
      pictureUrl={result.icon_url}
      name={result.name}
      author={result.author}
      description={result.description}
      buttonLabel={`Choose a version of ${result.name}`}
      onButton={onOpen}
      footer={
        <>
          <span>{formatDownloads(result.download_count)}</span>
          <Tag className={loaderTagLook(result.mod_type)}>
            {result.mod_type.toUpperCase()}
          </Tag>
          <Tag className="bg-purple-500/10 text-purple-400">MODRINTH</Tag>
        </>
      }
    />
  );
}
