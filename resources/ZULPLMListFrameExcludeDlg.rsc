// Resources of the exclude dialog (English), by widget name.
// Format: Key = "text"; with the escapes \" \\ \n.
Title = "Exclude from Save Scope";
chkPropogote.Title = "Propagate the exclusion";
chkPropogote.Help = "Also excludes the objects that depend on the excluded ones";
