// Resources of the filter dialog (English), by widget name.
// Format: Key = "text"; with the escapes \" \\ \n.
Title = "Filter the Save Scope";
IDD_PTFRM.Title = "Products";
IDD_RPFRM.Title = "Representations";
IDD_RDSFRM.Title = "Ports and Connections";
PReferenceCKB.Title = "References";
PInstCKB.Title = "Instances";
RReferenceCKB.Title = "References";
RInstCKB.Title = "Instances";
RPortCKB.Title = "Ports";
RConnCKB.Title = "Connections";
ModifCKB.Title = "Modified objects";
DeletCKB.Title = "Deleted objects";
ExcludCKB.Title = "Excluded objects";
