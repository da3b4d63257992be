export function ModCreator() {
  return <h1 className="text-4xl font-extrabold tracking-tight text-white">Mod Creator</h1>;
}
