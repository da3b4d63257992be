export function PublishMod() {
  return <h1 className="text-4xl font-extrabold tracking-tight text-white">Publish a mod</h1>;
}
