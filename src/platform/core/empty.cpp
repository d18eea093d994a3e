// Keeps OBJECT libraries valid while a folder has no sources yet.
