"""Writes a generator's files so that the build recompiles only what changed."""


def write_folder(folder, files):
    """Makes `folder` hold exactly `files`, a map from relative path to text."""
    wanted = {folder / name: text for name, text in files.items()}
    for path, text in wanted.items():
        if not path.is_file() or path.read_text(encoding="utf-8") != text:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
    for path in folder.rglob("*"):
        if path.is_file() and path not in wanted:
            path.unlink()
