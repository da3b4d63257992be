import { ArrowDownToLine } from 'lucide-react';
import { formatDownloads } from '../../lib/formatDownloads';
import type { MarketplaceMod } from '../../lib/types';
import { CatalogueCard, Tag } from './CatalogueCard';

interface MarketplaceModCardProps {
  mod: MarketplaceMod;
  onDownload: () => void;
  downloading: boolean;
}

export function MarketplaceModCard({ mod, onDownload, downloading }: MarketplaceModCardProps) {
  return (
    <CatalogueCard
      pictureUrl={mod.thumbnail_url}
      name={mod.name}
      author={mod.author}
      description={mod.description}
      buttonLabel={`Install ${mod.name}`}
      buttonDisabled={downloading}
      onButton={onDownload}
      footer={
        <>
          <span className="flex items-center gap-1">
            <ArrowDownToLine size={12} />
            {formatDownloads(mod.download_count)}
          </span>
          {mod.mod_type === 'jar' ? (
            <Tag className="bg-lime-dim text-lime">JAR</Tag>
          ) : (
            <Tag className="bg-blue-500/10 text-blue-400">CFG</Tag>
          )}
        </>
      }
    />
  );
}
