# Resource archives: filled in by the storage work.
