/*
 * Fills a TGMA with the program's built-in texts: two languages, then every group of kGroups in
 * table order with its messages, each given a German and an English text. A group's position in
 * kGroups and a message's position in its array become the indexes that LanguageFileBytes writes
 * and LoadLanguageFromBytes reads back, so these tables are the layout every language file is
 * matched against. Keys go to AddMessage for lookups by name. The texts are stored as written here
 * and go through ToWin1252 only on export. Loading a language file translates only messages the
 * TGMA already holds, so groups and messages missing here receive no text from any file.
 */
#include "core/MessageCatalogue.h"

#include "core/GMA.h"

#include <span>

namespace kv {
namespace {

// The built-in texts, German and English. Language files address messages
// by position only, so the groups, their keys and the order of both must stay
// exactly as they are. A few keys occur twice in their group: a lookup by key
// finds the first, the second is reached by index only.

constexpr int kGerman = 0;
// Language indexes passed to TranslateMessage. They hold only if the two AddLanguage calls in
// BuildBuiltInCatalogue are the first on a TGMA that numbers languages from 0 in the order they
// are added, because the indexes those calls return are not used.
constexpr int kEnglish = 1;

// One message row: a key plus one text per built-in language. Its position in the group's array is
// the message index, so moving a row makes existing language files put their texts on the wrong
// messages.
struct CatalogueMessage {
    // Goes only into the TGMA. Language files carry indexes and never keys, so a key can be
    // renamed without touching any file, while a duplicate key still takes its own index.
    const char* key;
    // Becomes language kGerman's text. Markers such as "%1" and "%2" are stored unchanged, as part
    // of the text.
    const char* german;
    // Becomes language kEnglish's text. Escaped quotes and the "´" character pass through as
    // written.
    const char* english;
};

// A named group with a view over its constexpr message array. The name goes to AddMessageGroup;
// the position in kGroups is the group index.
struct CatalogueGroup {
    const char* name;
    // The span takes its length from the array, so adding a row changes the count
    // LanguageFileBytes writes for this group with no other edit.
    std::span<const CatalogueMessage> messages;
};

// InfoDlg (4)
constexpr CatalogueMessage kInfoDlg[] = {
    {"Loading", "Lade", "Loading"},
    {"InitializingApplication", "Initialisiere die Anwendung", "Initializing Application"},
    {"LOADED", "GELADEN", "LOADED"},
    {"NOTLOADED", "NICHT GELADEN", "NOT LOADED"},
};

// ChampionshipResultDlg (8)
constexpr CatalogueMessage kChampionshipResultDlg[] = {
    {"Caption", "Wertung", "Standings"},
    {"ShowNames", "Namen anzeigen", "Show names"},
    {"OK", "OK", "OK"},
    {"Report", "Bericht", "Report"},
    {"Position", "Platz", "Position"},
    {"Driver", "Fahrer", "Driver"},
    {"Total", "Gesamt", "Total"},
    {"Championship", "Meisterschaft", "Championship"},
};

// ChampionshipsDlg (47)
constexpr CatalogueMessage kChampionshipsDlg[] = {
    {"Caption", "Meisterschaften", "Championships"},
    {"Name", "Name", "Name"},
    {"New", "Neu", "New"},
    {"Delete", "Löschen", "Delete"},
    {"Rename", "Umbenennen", "Rename"},
    {"F1", "F1", "F1"},
    {"CART", "CART", "CART"},
    {"FastestLap", "Schnellste Runde", "Fastest Lap"},
    {"Update", "Aktualisieren", "Update"},
    {"Date", "Datum", "Date"},
    {"Type", "Typ", "Type"},
    {"SimpleRace", "Einfaches Rennen", "Simple Race"},
    {"EliminationRace", "Ausscheidungsrennen", "Elimination Race"},
    {"Clubrace", "Clubrennen", "Club Race"},
    {"Track", "Strecke", "Track"},
    {"RunRace", "Rennen", "Race"},
    {"RaceNext", "Nächstes Rennen", "Next Race"},
    {"ViewResult", "Ergebnis anzeigen", "View Result"},
    {"Close", "Schließen", "Close"},
    {"Standings", "Wertung", "Standings"},
    {"Help", "Hilfe", "Help"},
    {"Completed", "Gefahren", "Completed"},
    {"NoName", "Kein Name angegeben.", "No name given."},
    {"ChampionshipExists", "Eine Meisterschaft dieses Namens existiert bereits.", "There´s already a championship using this name."},
    {"TooManyChampionships", "Es können keine weiteren Meisterschaften hinzugefügt werden.", "No more championships may be added."},
    {"InvalidPoints", "Es können 0 bis 250 Punkte vergeben werden.", "Points from 0 to 250 may be awarded."},
    {"NoPoints", "Es muss für mindestens einen Platz Punkte geben.", "There must be points awarded for at least one position."},
    {"PointOrder", "Die Punkte müssen in aufsteigender Reihenfolge verteilt werden.", "Points must be distributed in ascending order."},
    {"DeleteChampionship", "Meisterschaft wirklich löschen ? Dies kann nicht rückgängig gemacht werden.", "Really delete the championship ? This cannot be undone."},
    {"NoMoreRaces", "Es kann kein Rennen mehr hinzugefügt werden.", "No more races may be added to the championship."},
    {"Default", "Standard", "Default"},
    {"RaceRun", "Dieses Rennen wurde bereits gefahren. ACHTUNG: Durch das Löschen ändert sich die Punktewertung. Wirklich löschen ?", "This race is completed already. WARNING: Deleting it will cause the point standings to change. Really delete it ?"},
    {"DeleteRace", "Rennen wirklich löschen ?", "Really delete the race ?"},
    {"RaceRunParameters", "Dieses Rennen wurde bereits gefahren, daher können diese Daten nicht mehr geändert werden.", "This race is completed already, thus this data may not be changed anymore."},
    {"RaceResult", "Rennergebnis", "Race Result"},
    {"Point", "Punkt", "Point"},
    {"Points", "Punkte", "Points"},
    {"NoTrack", "Eine Strecke dieses Namens existiert nicht mehr.", "A track with this name doesn´t exist anymore."},
    {"NoMoreRaces", "Alle bisher eingegebenen Rennen wurden bereits gefahren.", "All entered races have been completed."},  // second "NoMoreRaces": by index only
    {"RaceRunAnnull", "Durch das Annullieren dieses Rennens ändert sich die Punktewertung. Wirklich annullieren ?", "Annuling this race will cause the point standings to change. Really annul it ?"},
    {"Number", "Nummer", "Number"},
    {"CleanUp", "Aufräumen", "Clean up"},
    {"Merge", "Zusammenführen", "Merge"},
    {"ReallyCleanUp", "Dies löscht alle noch nicht gefahrenen Rennen der aktuellen Meisterschaft. Wirklich löschen ?", "This deletes all races of the current championship that haven´t been completed so far. Really delete ?"},
    {"ReallyMergeChampionships", "Die ausgewählte Meisterschaft wirklich zur aktuellen hinzufügen ? Die ausgewählte Meisterschaft wird dabei gelöscht.", "Really add the selected championship to the current one ? The selected championships is being deleted."},
    {"ReallyMergeChampionshipsCleanUp", "Die Meisterschaften können nur zusammengeführt werden, wenn die noch nicht gefahrenen Rennen gelöscht werden. Fortfahren ?", "The championships may only be merged if the races that haven´t been completed so far are deleted. Continue ?"},
    {"MergeChampionshipsImpossible", "Die Meisterschaften können nicht zusammengeführt werden, da bereits zu viele Rennen gefahren wurden.", "The championships may not be merged because there have been too many races completed."},
};

// DeleteEventsDlg (6)
constexpr CatalogueMessage kDeleteEventsDlg[] = {
    {"Caption", "Ergebnisse löschen", "Delete Events"},
    {"Label1", "Welche Ergebnisse sollen gelöscht werden ?", "Which events should be deleted ?"},
    {"Current", "Aktuelles", "Current"},
    {"DelTrk", "Alle Ergebnisse dieser Strecke", "All events from this track"},
    {"DelAll", "Alle Ergebnisse aller Strecken", "All events from all tracks"},
    {"Cancel", "Abbrechen", "Cancel"},
};

// DeleteFastLapsDlg (6)
constexpr CatalogueMessage kDeleteFastLapsDlg[] = {
    {"Caption", "Rundenzeiten löschen", "Delete Laptimes"},
    {"Label1", "Welche Rundenzeiten sollen gelöscht werden ?", "Which laptimes should be deleted ?"},
    {"SelRecs", "Ausgewählte Einträge", "Selected records"},
    {"DelList", "Alle aufgelisteten Einträge", "All listed records"},
    {"DelTrk", "Alle Rundenzeiten dieser Strecke", "All laptimes on this track"},
    {"DelAll", "Alle Rundenzeiten aller Strecken", "All laptimes on all tracks"},
};

// EditTrackDlg (22)
constexpr CatalogueMessage kEditTrackDlg[] = {
    {"Caption", "Strecken verwalten", "Manage Tracks"},
    {"AddTrack", "Neue Strecke", "New Track"},
    {"Add", "Hinzufügen", "Add"},
    {"Preview", "Vorschau", "Preview"},
    {"Edit", "Bearbeiten", "Edit"},
    {"Msg1", "Die Strecke wird gelöscht. Dies kann nicht rückgängig gemacht werden !", "The track is being deleted. This cannot be undone !"},
    {"TrackExists", "Eine Strecke dieses Namens existiert bereits.", "There´s already a track using this name."},
    {"StartUndefined", "Für diese Strecke ist kein Startabschnitt festgelegt.", "No start section has been defined for this track."},
    {"Tracks", "Strecken", "Tracks"},
    {"Lanes", "Spuren", "Lanes"},
    {"Lane", "Spur", "Lane"},
    {"LapRecordMS", "Rundenrekord [ms]", "Lap Record [ms]"},
    {"BestAvgMS", "Bester Schnitt [ms]", "Best Average [ms]"},
    {"FastestLaps", "Schnellste Runden", "Fastest Laps"},
    {"LapTables", "Rundentabellen", "Lap Tables"},
    {"Results", "Ergebnisse", "Results"},
    {"Expand", "Erweitern >>", "Expand >>"},
    {"Collapse", "Reduzieren <<", "Collapse <<"},
    {"SaveOneTrack", "Strecke speichern", "Save track"},
    {"IncludeTrackSystem", "Bahnsystem mitspeichern", "include track system"},
    {"Category", "Kategorie", "Category"},
    {"FilterLayoutList", "Streckenliste filtern", "Filter track layout list"},
};

// FastLapsDlg (39)
constexpr CatalogueMessage kFastLapsDlg[] = {
    {"Car", "Fahrzeug", "Car"},
    {"CarType", "Fahrzeugtyp", "Car Type"},
    {"Magnet", "Magnet", "Magnet"},
    {"Weight", "Trimmgewicht", "Trim Weight"},
    {"Voltage", "Spannung", "Voltage"},
    {"Tyres", "Reifen", "Tyres"},
    {"Controller", "Regler", "Controller"},
    {"GearRatio", "Übersetzung", "Gear Ratio"},
    {"Mode", "Modus", "Mode"},
    {"Laps", "Runden", "Laps"},
    {"Limit", "Begrenzung", "Limit"},
    {"Count", "Anzahl", "Count"},
    {"Time", "Zeit", "Time"},
    {"UpdateBtn", "AKTUALISIEREN", "UPDATE"},
    {"LapRecord", "Rundenrekord", "Lap Record"},
    {"Lap", "Runde", "Lap"},
    {"AvgAbrev", "Schn.", "Avg."},
    {"Any", "beliebig", "any"},
    {"All", "alle", "all"},
    {"Less", "kleiner", "less"},
    {"Equal", "gleich", "equal"},
    {"More", "größer", "more"},
    {"Practice", "Training", "Practice"},
    {"SimpleRaceAbrev", "Rennen", "Race"},
    {"EliminationRaceAbrev", "Ausscheid.", "Elim."},
    {"Rank", "Rang", "Rank"},
    {"Records", "Einträge", "Records"},
    {"Unknown", "k.A.", "n/a"},
    {"LapTime", "Rundenzeit", "Lap Time"},
    {"Avg", "Durchschnitt", "Average"},
    {"DeleteSelectedRecs", "Alle ausgewählten Einträge löschen ?", "Delete all selected records ?"},
    {"DelAllFromList", "Alle aufgelisteten Einträge löschen ?", "Delete all listed records ?"},
    {"ListLimited", "Die Liste wurde auf eine bestimmte Anzahl oder Rundenzeit begrenzt. Nur die AUFGELISTETEN Einträge werden gelöscht. OK ?", "The list has been limited to a specific count or laptime. Only LISTED records will be deleted. OK ?"},
    {"DelTrk", "Alle Einträge dieser Strecke löschen ?", "Delete all records for this track ?"},
    {"DelAll", "Alle Einträge ALLER Strecken löschen ?", "Delete all records for ALL tracks ?"},
    {"FastestLapsForTrack", "Schnellste Runden der Strecke", "Fastest Laps for Track"},
    {"Sector", "Sektor", "Sector"},
    {"Change", "Ändern", "Change"},
    {"Speed", "Geschwindigkeit", "Speed"},
};

// GenericReportDlg (16)
constexpr CatalogueMessage kGenericReportDlg[] = {
    {"Output", "Ausgabe", "Output"},
    {"File", "Datei", "File"},
    {"Printer", "Drucker", "Printer"},
    {"Filename", "Dateiname", "Filename"},
    {"Browse", "Durchsuchen", "Browse"},
    {"Print", "Drucken", "Print"},
    {"SetupPrinter", "Drucker einrichten", "Setup Printer"},
    {"Font", "Schriftart", "Font"},
    {"Size", "Größe", "Size"},
    {"NonPrintableAreaPercent", "Nicht bedruckbarer Rand (%)", "Non-printable area (%)"},
    {"NumPages", "Anzahl Seiten", "# of Pages"},
    {"Columns", "Spalten", "Columns"},
    {"Graphics", "Grafik", "Graphics"},
    {"Portrait", "Hochformat", "Portrait"},
    {"Landscape", "Querformat", "Landscape"},
    {"PrintsToFile", "Druckt in die PDF-Datei:", "Prints to the PDF file:"},
};

// LapTableAddDlg (1)
constexpr CatalogueMessage kLapTableAddDlg[] = {
    {"Caption", "Tabelle hinzufügen", "Add Table"},
};

// LapTableDlg (15)
constexpr CatalogueMessage kLapTableDlg[] = {
    {"LapTable", "Rundentabelle", "Lap Table"},
    {"Table", "Tabelle", "Table"},
    {"Diagram", "Diagramm", "Diagram"},
    {"H2H", "Kopf an Kopf", "Head to Head"},
    {"Tables", "Tabellen", "Tables"},
    {"SaveTable", "Tabelle speichern", "Save Table"},
    {"DeleteTables", "Tabellen löschen", "Delete Tables"},
    {"RemoveTable", "Tabelle entfernen", "Remove Table"},
    {"Legend", "Legende", "Legend"},
    {"Info", "Info", "Info"},
    {"Start", "Start", "Start"},
    {"TableNotSaved", "Die Tabelle wurde noch nicht gespeichert. Wirklich löschen ?", "The table hasn´t been saved so far. Really delete it ?"},
    {"DeleteLapTable", "Rundentabelle löschen", "Delete Lap Table"},
    {"ReallyDeleteLapTable", "Diese Rundentabelle wirklich löschen ?", "Really delete this lap table ?"},
    {"LapTableForTrack", "Rundentabelle der Strecke", "Lap Table for Track"},
};

// LapTableInfoDlg (9)
constexpr CatalogueMessage kLapTableInfoDlg[] = {
    {"LapTableInfo", "Info zur Rundentabelle", "Info for Lap Table"},
    {"TimeOfDay", "Uhrzeit", "Time of day"},
    {"Saved", "Gespeichert", "Saved"},
    {"NumLaps", "Anzahl Runden", "# of laps"},
    {"BestLap", "Beste Runde", "Best lap"},
    {"WorstLap", "Schlechteste Runde", "Worst lap"},
    {"AvgLap", "Durchschnittliche Runde", "Average lap"},
    {"Yes", "Ja", "Yes"},
    {"No", "Nein", "No"},
};

// LapTableSaveDlg (2)
constexpr CatalogueMessage kLapTableSaveDlg[] = {
    {"SaveLapTable", "Rundentabelle speichern", "Save Lap Table"},
    {"Save", "Speichern", "Save"},
};

// ListView (10)
constexpr CatalogueMessage kListView[] = {
    {"PartListForTrack", "Teileliste der Strecke", "Part List for Track"},
    {"DistStartEnd", "Abstand zwischen Start und Ende", "Distance between start and end"},
    {"OnTheLeftOf", "links von", "on the left of"},
    {"OnTheRightOf", "rechts von", "on the right of"},
    {"Summary", "Zusammenfassung", "Summary"},
    {"of", "von", "of"},
    {"PartList", "Teileliste", "Part List"},
    {"Sum", "Summe", "Sum"},
    {"WishList", "Wunschliste", "Wish List"},
    {"UseBasicPacks", "Grundpackungen verwenden", "Use basic packs"},
};

// Main (164)
constexpr CatalogueMessage kMain[] = {
    {"AddShort", "Hinzufügen", "Add"},
    {"Insert", "Einfügen", "Insert"},
    {"Left", "Links", "Left"},
    {"Right", "Rechts", "Right"},
    {"LeftBorderAbrev", "L.Rand", "L.Border"},
    {"RightBorderAbrev", "R.Rand", "R.Border"},
    {"LeftFenceAbrev", "L.Leitpl.", "L.Fence"},
    {"RightFenceAbrev", "R.Leitpl.", "R.Fence"},
    {"Priority", "Priorität", "Priority"},
    {"4LanesLeft", "Zusätzliche Spuren links", "Additional lanes left"},
    {"4LanesRight", "Zusätzliche Spuren rechts", "Additional lanes right"},
    {"StartDeg", "Startwinkel [°]", "Start angle [°]"},
    {"CalcAbrev", "Ber.", "Calc."},
    {"DistStartEndAbrev", "Abst. Start/Ende", "Dist. start/end"},
    {"CopyFrom", "Kopieren von", "Copy from"},
    {"LaneLengths", "Spurlängen", "Lane lengths"},
    {"Balance", "Spurlängen ausgleichen", "Balance lengths"},
    {"NoSections", "Keine Bahnabschnitte definiert.", "No track sections defined."},
    {"NoDAT", "Die Datei korvane.dat wurde nicht gefunden. Es wird ein neuer Datenbestand angelegt.", "The file korvane.dat could not be found. A new data set is created."},
    {"SpaceNeeded", "Platzbedarf", "Space needed"},
    {"SameWidthMsg", "Für 4-spurige Strecken müssen die Bahnabschnitte gleich breit sein.", "Track sections must be the same width for 4-lane layouts."},
    {"SlotDistsDontFit", "Die Spurabstände sind unterschiedlich.", "Distances between slots are different."},
    {"AddingSection", "Abschnitt hinzufügen", "Adding a section"},
    {"CantUpdateFirst", "Der erste Bahnabschnitt kann nicht geändert werden.", "The first track section cannot be updated."},
    {"UpdatingSection", "Abschnitt ändern", "Updating a section"},
    {"InsertingSection", "Abschnitt einfügen", "Inserting a section"},
    {"CantDeleteFirst", "Der erste Bahnabschnitt kann nicht entfernt werden.", "The first track section cannot be removed."},
    {"CantRemoveTransition", "Übergangsstücke können nicht entfernt werden.", "Transition sections cannot be removed."},
    {"DeletingSection", "Abschnitt entfernen", "Deleting a section"},
    {"CantChangeDir", "Die Richtung dieses Bahnabschnitts kann nicht geändert werden.", "The direction of this track section cannot be changed."},
    {"ChangeDir", "Richtungsänderung", "Change in direction"},
    {"Border", "Randstreifen", "Border"},
    {"CopyingTrack", "Strecke kopieren", "Copying a track"},
    {"KeepChanges", "Änderungen an dieser Strecke übernehmen ?", "Keep changes for this track ?"},
    {"ChangesMade", "Es wurden Änderungen vorgenommen.", "Changes have been made."},
    {"ErrorCreatingLanes", "Fehler beim Erzeugen der Spuren. Zu einem verwendeten Kurvenstück gibt es kein passendes Bahnteil oder die Bahnbreiten sind unterschiedlich.", "Error creating lanes. There´s no track section fitting a used curved section or section widths are different."},
    {"ChangeLayout", "Streckenverlauf ändern", "Change layout"},
    {"4Lanes", "zusätzliche Spuren", "additional lanes"},
    {"BalanceLengths", "Spurlängen ausgleichen", "Balance lane lengths"},
    {"SaveChanges", "Änderungen speichern ?", "Save changes ?"},
    {"NoTracks", "Bisher sind keine Strecken definiert.", "No tracks defined so far."},
    {"SelectTracks", "Strecken auswählen", "Select tracks"},
    {"TrackLibSaved", "Streckenbibliothek gespeichert.", "Track library saved."},
    {"UnknownFile", "Unbekanntes Dateiformat!", "Unknown file format!"},
    {"NoMoreTracks", "Es können keine weiteren Strecken hinzugefügt werden.", "No further tracks may be added."},
    {"TrackLibLoaded", "Streckenbibliothek geladen.", "Track library loaded."},
    {"NoPower", "Dies ist kein Einspeisungsgleis.", "This is not a power base section."},
    {"PowerTerminal", "Einspeisung", "Power terminal"},
    {"NoAddPower", "Zusatzeinspeisungen werden nur für gerade Bahnteile unterstützt.", "Additional power terminals may only be used on straight track sections."},
    {"AddPower", "Zusatzeinspeisung", "Additional power terminal"},
    {"AllreadyPower", "Der aktuelle Bahnabschnitt wird für diese Spur bereits als Einspeisung verwendet.", "The current track section is already used a a power terminal for this lane."},
    {"DelAddPower", "Zusatzeinspeisungen entfernen", "Remove additional power terminals"},
    {"NoPowerDefined", "Bitte zuerst für jede Spur eine Einspeisung festlegen.", "Please define power terminals for each lane first."},
    {"NotEnoughPower", "Es gibt nicht genügend Zusatzeinspeisungen.", "There are not enough additional power terminals."},
    {"NoAddPower", "Es sind keine Einspeisungsgleise vorhanden. Deren Artikelnummer wird in den Streckeneditor-Optionen festgelegt.", "There are no power terminal sections. Their part number is set in the track editor options."},  // second "NoAddPower": by index only
    {"SuggestAddPower", "Zusatzeinspeisungen vorschlagen", "Suggest additional power terminals"},
    {"DelBorders", "Alle Randstreifen entfernen", "Remove all track borders"},
    {"SuggestBorders", "Positionen der Randstreifen vorschlagen", "Suggest track border positions"},
    {"FlipV", "Vertikal spiegeln", "Flip vertically"},
    {"FlipH", "Horizontal spiegeln", "Flip horizontally"},
    {"NoSwap", "Der erste und der letzte Bahnabschnitt können nicht getauscht werden.", "The first and last track sections may not be swaped."},
    {"NoSwapTransitions", "Übergangsstücke können nicht getauscht werden.", "Transition sections may not be swaped."},
    {"SwapNext", "Mit nächstem Bahnabschnitt tauschen", "Swapping with next track section"},
    {"SwapPrev", "Mit vorherigem Bahnabschnitt tauschen", "Swapping with previous track section"},
    {"AddTrackFirst", "Bitte zuerst mindestens eine Strecke anlegen.", "Please add at least one track layout."},
    {"TimingUnsupported", "Für diese Strecke ist keine Zeitnahme möglich.", "Timing is not supported for this track."},
    {"DefaultLayout", "Die Standardstrecke ist gewählt. Eine andere Strecke verwenden ?", "Default track layout chosen. Use another layout ?"},
    {"Fences", "Leitplanken", "Track fences"},
    {"DelFences", "Alle Leitplanken entfernen", "Remove all track fences"},
    {"MaxSize", "Die maximale Bildgröße beträgt 10000x10000 Pixel. Es wurde nichts gespeichert.", "The maximum image size is 10000x10000 pixels. Nothing saved."},
    {"NumLanes", "Anzahl Spuren", "# of lanes"},
    {"Length", "Länge", "Length"},
    {"Record", "Rekord", "Record"},
    {"ExportTrackLib", "Streckenbibliotheken exportieren", "Export track libraries"},
    {"NoLaptimes", "keine Rundenzeiten", "no laptimes"},
    {"ReverseTrack", "Fahrtrichtung umkehren", "Reverse track direction"},
    {"RemoveAnno", "Anmerkung wirklich entfernen ?", "Really remove annotation ?"},
    {"OneVis", "Mindestens ein Element muss sichtbar bleiben.", "At least one element has to remain visible."},
    {"FileSaved", "Datei gespeichert.", "File saved."},
    {"Manage", "Verwalten", "Manage"},
    {"Timing", "Zeitnahme", "Timing"},
    {"TrackEditorFuncs", "Streckeneditor-Funktionen", "Track editor functions"},
    {"GeneralOptions", "Streckeneditor-Optionen", "Track Editor Options"},
    {"TimingOptions", "Zeitnahme-Optionen", "Timing Options"},
    {"Quit", "Beenden", "Quit"},
    {"TrackEditor", "Streckeneditor", "Track Editor"},
    {"SaveTrackLib", "Streckenbibliothek speichern", "Save Track Library"},
    {"BatchSaveTrackLibs", "Streckenbibliotheken stapelweise speichern", "Batch-Save Track Libraries"},
    {"ExportTrackJPG", "Als JPG speichern...", "Save As JPG..."},
    {"LoadTrackLib", "Streckenbibliothek laden", "Load Track Library"},
    {"PartMatrix", "Verwendete Bahnteile", "Used Sections"},
    {"TrackSystems", "Bahnsysteme", "Track Systems"},
    {"TrackSections", "Bahnabschnitte", "Track Sections"},
    {"Cars", "Fahrzeuge", "Cars"},
    {"CarTypes", "Fahrzeugtypen", "Car Types"},
    {"Drivers", "Fahrer", "Drivers"},
    {"Magnets", "Magnete", "Magnets"},
    {"TrimWeights", "Trimmgewichte", "Trim Weights"},
    {"Voltages", "Spannungen", "Voltages"},
    {"Controllers", "Regler", "Controllers"},
    {"GearRatios", "Übersetzungen", "Gear Ratios"},
    {"SpareParts", "Ersatzteile", "Spare Parts"},
    {"Undo", "Rückgängig", "Undo"},
    {"Redo", "Wiederholen", "Redo"},
    {"DeleteSection", "Abschnitt löschen", "Delete section"},
    {"Print", "Drucken", "Print"},
    {"NextLayout", "Nächste Strecke", "Next layout"},
    {"PrevLayout", "Vorherige Strecke", "Previous layout"},
    {"DelAddPower", "Zusatzeinspeisungen entfernen", "Remove Additional Power Terminals"},  // second "DelAddPower": by index only
    {"SugAddPower", "Zusatzeinspeisungen vorschlagen", "Suggest Additional Power Terminals"},
    {"TrackBorders", "Randstreifen", "Track Borders"},
    {"DelFences", "Leitplanken entfernen", "Remove Fences"},  // second "DelFences": by index only
    {"SwapNextShort", "Mit nächstem tauschen", "Swap with next"},
    {"SwapPrevShort", "Mit vorherigem tauschen", "Swap with previous"},
    {"ChangeDirection", "Richtung ändern", "Change direction"},
    {"Proed", "Prototypen", "Prototypes"},
    {"SectionList", "Abschnittsliste", "Section List"},
    {"Display", "Darstellung", "Display"},
    {"SectionStyles", "Abschnittsstile", "Section Styles"},
    {"removeall", "Alle entfernen", "Remove all"},
    {"Suggest", "Vorschlagen", "Suggest"},
    {"ZoomIn", "Vergrößern", "Zoom in"},
    {"ZoomOut", "Verkleinern", "Zoom out"},
    {"ZoomAll", "Alles anzeigen", "Zoom all"},
    {"BorderLeft", "Randstreifen links", "Border left"},
    {"BorderRight", "Randstreifen rechts", "Border right"},
    {"FenceLeft", "Leitplanke links", "Fence left"},
    {"FenceRight", "Leitplanke rechts", "Fence right"},
    {"AddAnno", "Anmerkung hinzufügen", "Add annotation"},
    {"EditAnno", "Anmerkung bearbeiten", "Edit annotation"},
    {"DelAnno", "Anmerkung entfernen", "Remove annotation"},
    {"Visibility", "Sichtbarkeit", "Visibility"},
    {"SectionAnno", "Abschnittsanmerkungen", "Section annotations"},
    {"FreeAnnos", "Freie Anmerkungen", "Free annotations"},
    {"placeends", "Enden setzen", "Place ends"},
    {"NoCurbsAdded", "Es wurden keine Randstreifen hinzugefügt.", "No curb sections were added."},
    {"WidthsDontFit", "Die Bahnbreiten sind unterschiedlich.", "Section widths are different."},
    {"Max4LanesAllowed", "Es sind höchstens 4 Spuren möglich.", "A maximum of 4 lanes is allowed."},
    {"ReallyOverwriteFloorplan", "Grundriss wirklich überschreiben ?", "Really overwrite floorplan ?"},
    {"ChooseLayoutToCopy", "Strecke kopieren", "Copy layout"},
    {"ChooseFloorplan", "Grundriss wählen", "Choose floorplan"},
    {"RemoveFloorplan", "Grundriss entfernen", "Remove floorplan"},
    {"MoveFloorplan", "Grundriss verschieben", "Move floorplan"},
    {"Select", "Auswählen", "Select"},
    {"Replace", "Ersetzen", "Replace"},
    {"RemoveChanges", "Änderungen an dieser Strecke verwerfen ?", "Remove changes for this track ?"},
    {"MainMenu", "Hauptmenü", "Main menu"},
    {"bringtofront", "In den Vordergrund", "Bring to front"},
    {"sendtoback", "In den Hintergrund", "Send to back"},
    {"SaveLayout", "Strecke speichern", "Save layout"},
    {"EditLayout", "Strecke bearbeiten", "Edit layout"},
    {"Functions", "Funktionen", "Functions"},
    {"Navigation", "Navigation", "Navigation"},
    {"AddSection", "Abschnitt hinzufügen", "Add section"},
    {"UpdateSection", "Abschnitt aktualisieren", "Update section"},
    {"InsertSection", "Abschnitt einfügen", "Insert section"},
    {"RemoveSection", "Abschnitt entfernen", "Remove section"},
    {"OldFileFound", "Die Datei korvane.dat wurde mit einer älteren Version erstellt. Hinweise zur Aktualisierung stehen in der Datei readme.txt.", "The file korvane.dat has been created with an older version. Please see the file readme.txt for tipps for the upgrade."},
    {"Colors", "Farben", "Colors"},
    {"ChangeStrand", "Strang wechseln", "Change strand"},
    {"SetStartSection", "Startabschnitt festlegen", "Set Start Section"},
    {"OptimizeSpace", "Platzbedarf optimieren", "Optimize space needed"},
    {"MoveRotateLayout", "Strecke verschieben / drehen", "Move / rotate layout"},
    {"AdditionallyNeeded", "Zusätzlich benötigt", "Additionally Needed"},
};

// ManageCarsDlg (7)
constexpr CatalogueMessage kManageCarsDlg[] = {
    {"Chassis", "Chassis", "Chassis"},
    {"Motor", "Motor", "Motor"},
    {"Mileage", "Laufleistung", "Mileage"},
    {"BestLaptimes", "Beste Rundenzeiten", "Best Laptimes"},
    {"List", "Liste", "List"},
    {"ReallyDeleteRec", "Eintrag wirklich löschen ?", "Really delete record ?"},
    {"RecordOnTrack", "Rundenrekord auf Strecke", "Lap Record on Track"},
};

// ManageCarTypesDlg (2)
constexpr CatalogueMessage kManageCarTypesDlg[] = {
    {"OtherTypeCars", "Fahrzeuge in anderen Gruppen", "Cars in other groups"},
    {"AssignedCars", "Fahrzeuge in dieser Gruppe", "Cars in this group"},
};

// ManageControllersDlg (3)
constexpr CatalogueMessage kManageControllersDlg[] = {
    {"Designation", "Bezeichnung", "Name"},
    {"ResistanceOhm", "Widerstand [Ohm]", "Resistance [Ohm]"},
    {"NotInteger", "Der Wert muss ganzzahlig sein.", "The value must be integer."},
};

// ManageGearsDlg (3)
constexpr CatalogueMessage kManageGearsDlg[] = {
    {"GearRatioLong", "Übersetzung", "Gear Ratio"},
    {"PrimGear", "Ritzel", "Pinion"},
    {"SecGear", "Zahnrad", "Spur gear"},
};

// ManageGlobalsDlg (17)
constexpr CatalogueMessage kManageGlobalsDlg[] = {
    {"DefaultLength", "Standard-Spurlänge", "Default lane length"},
    {"UseStandardTrack", "Standardstrecke verwenden ?", "Use Default-Track ?"},
    {"ShowOnlyUsedSections", "Nur verwendete Bahnteiltypen anzeigen ?", "Show used track section types only ?"},
    {"Scale", "Maßstab", "Scale"},
    {"StartPartNo", "Artikelnummer des Startgleises", "Part no. of the start section"},
    {"AddPowerPartNo", "Artikelnummer des Einspeisungsgleises", "Part no. of the power terminal section"},
    {"Count", "Anzahl", "Count"},
    {"BorderBefCorners", "Randstreifenlänge VOR Kurven", "Border length BEFORE corners"},
    {"BorderAftCorners", "Randstreifenlänge NACH Kurven", "Border length AFTER corners"},
    {"MaxGap", "Maximal zulässige Lücke zwischen Start und Ende", "Maximum gap allowed between start and finish"},
    {"NoAddPower", "Es gibt kein Einspeisungsgleis mit dieser Artikelnummer.", "There is no power terminal section with this part number."},
    {"InvalidAddPower", "Ungültige Artikelnummer für Einspeisungsgleise.", "Invalid part number for power terminal sections."},
    {"LaneLengthChanged", "Gespeicherte Bestzeiten der geänderten Spuren werden gelöscht.", "Best laps saved for updated lanes will are deleted."},
    {"UseDefaultScale", "Maßstab für alle Strecken verwenden.", "use scale for all tracks."},
    {"SelectCurvedSections", "Automatische Auswahl der Kurvenstücke", "Automatic curved section selection"},
    {"ByArc", "Nach Bogen", "By arc"},
    {"ByCurbAvailability", "Nach verfügbaren Randstreifen", "By curb availability"},
};

// ManageGlobalStylesDlg (15)
constexpr CatalogueMessage kManageGlobalStylesDlg[] = {
    {"TrackDisplay", "Darstellung im Streckeneditor", "Track editor display"},
    {"DisplayConfig", "Darstellungskonfiguration", "Display configuration"},
    {"BorderWidthPerc", "Randbreite(%)", "Border width(%)"},
    {"EditorVis", "Sichtbarkeit im Editor/beim Drucken", "Visibility in editor/on printer"},
    {"Annotations", "Anmerkungen", "Annotations"},
    {"Grid", "Raster", "Grid"},
    {"GridPriority", "Sichtbarkeit auf der Strecke", "Visibility on layout"},
    {"Color", "Farbe", "Color"},
    {"GridSize", "Rastergröße", "Grid size"},
    {"GridOffset", "Rasterversatz", "Grid offset"},
    {"above", "darüber", "above"},
    {"below", "darunter", "below"},
    {"high", "hoch", "high"},
    {"low", "niedrig", "low"},
    {"details", "Details", "Details"},
};

// ManageMagnetsDlg (4)
constexpr CatalogueMessage kManageMagnetsDlg[] = {
    {"SummedStrength", "Gesamtstärke", "Total strength"},
    {"MagnetStrengthGauss", "Magnetstärke [Gauss]", "Magnet strength [Gauss]"},
    {"DisplayType", "Anzeigeart", "Display type"},
    {"Value", "Wert", "Value"},
};

// ManagePartsDlg (8)
constexpr CatalogueMessage kManagePartsDlg[] = {
    {"PartNo", "Art.-Nr.", "Part No."},
    {"NumPacks", "Anzahl Packungen", "Number of packs"},
    {"PartsPerPack", "Teile pro Packung", "Parts per pack"},
    {"PackPrice", "Packungspreis", "Pack price"},
    {"Condition", "Zustand", "Condition"},
    {"Used", "Gebraucht", "Used"},
    {"Defective", "Defekt", "Defective"},
    {"Note", "Bemerkung", "Note"},
};

// ManageSectionsDlg (26)
constexpr CatalogueMessage kManageSectionsDlg[] = {
    {"TrackSystem", "Bahnsystem", "Track System"},
    {"DisplayStyle", "Darstellungsstil", "Display Style"},
    {"PartNoShort", "Art.-Nr.", "Part No."},
    {"PartsPerPackShort", "Pro Pkg.", "Per pack"},
    {"LeftInnerBorder", "Randstreifen links/innen", "Left/inner border"},
    {"RightOuterBorder", "Randstreifen rechts/außen", "Right/outer border"},
    {"NumInnerBorders", "Anzahl innere Randstreifen", "# of inner borders"},
    {"NumOuterBorders", "Anzahl äußere Randstreifen", "# of outer borders"},
    {"Count180", "Anzahl für 180°", "Count for 180°"},
    {"Radius", "Radius", "Radius"},
    {"SlotLength", "Spurlänge", "Slot length"},
    {"Width", "Breite", "Width"},
    {"LaneSpacing", "Spurabstand", "Lane spacing"},
    {"StartSection", "Startgleis", "Start section"},
    {"UsedDeleteLayouts", "Dieser Abschnitt wird in mindestens einer Strecke verwendet. Eine Änderung löscht alle diese Streckenverläufe.", "This section has been used in at least one layout. Changes to it deletes all of these track layouts."},
    {"UsedDeleteLaptimes", "Dieser Abschnitt wird in mindestens einer Strecke verwendet. Eine Änderung löscht alle gespeicherten Rundenzeiten dieser Strecken.", "This section has been used in at least one layout. Changes to it deletes all saved laptimes for these tracks."},
    {"Convert2Lanes", "Strecken mit diesem Abschnitt werden auf 2 Spuren umgestellt.", "Layouts using this section are converted to 2 lanes."},
    {"Straight", "Gerade", "Straight"},
    {"Curve", "Kurve", "Curve"},
    {"LeftInnerSection", "Abschnitt links/innen", "Left/inner section"},
    {"RightOuterSection", "Abschnitt rechts/außen", "Right/outer section"},
    {"NumInnerSections", "Anzahl innere Abschnitte", "# of inner sections"},
    {"NumOuterSections", "Anzahl äußere Abschnitte", "# of outer sections"},
    {"OuterDiameter", "Außendurchmesser", "Outer diameter"},
    {"OppositeWidth", "Gegenüberliegende Breite", "Opposite width"},
    {"OppositeLaneSpac", "Gegenüberliegender Spurabstand", "Opposite lane spacing"},
};

// ManageTEStylesDlg (9)
constexpr CatalogueMessage kManageTEStylesDlg[] = {
    {"ChangeName", "Namen ändern", "Change name"},
    {"ColAssignment", "Farbzuordnung", "Color assignment"},
    {"Selected", "Ausgewählt", "Selected"},
    {"Normal", "Normal", "Normal"},
    {"Unavailable", "Nicht verfügbar", "Unavailable"},
    {"LineWidth", "Linienbreite", "Line width"},
    {"PleaseEnterName", "Bitte einen Namen eingeben.", "Please enter a name."},
    {"ReallyDelConfig", "Diese Konfiguration wirklich löschen ?", "Really delete this configuration ?"},
    {"ColorizeTables", "Tabellen einfärben", "Colorize tables"},
};

// ManageTimingDlg (45)
constexpr CatalogueMessage kManageTimingDlg[] = {
    {"Common", "Allgemein", "Common"},
    {"StartProcedure", "Startablauf", "Start procedure"},
    {"Refuel", "Tanken", "Refuel"},
    {"SplitTime", "Zwischenzeit", "Split time"},
    {"SaveLaptimes", "Speichern der Rundenzeiten", "Saving of laptimes"},
    {"TimingWindow", "Zeitnahmefenster", "Timing window"},
    {"MinTimeSig", "Min. Zeit zwischen Signalen [ms]", "Min. time between signals [ms]"},
    {"SignalsFrom", "Signale von", "Signals from"},
    {"Sounds", "Klänge", "Sounds"},
    {"Setup", "Einstellungen", "Setup"},
    {"DelBefStart", "Verzögerung vor dem Start [s]", "Delay before start [sec]"},
    {"DelLightsOffMin", "Lichter AUS min. [s]", "Lights OFF min. [sec]"},
    {"DelLightsOn", "Lichter AN [s]", "Lights ON [sec]"},
    {"DelLightsOffMax", "Lichter AUS max. [s]", "Lights OFF max. [sec]"},
    {"LightSetup", "Ampelkonfiguration", "Light setup"},
    {"GreenLightSetup", "Konfiguration Grünlicht", "Green light setup"},
    {"JumpStartActivity", "Aktion bei Frühstart", "Jump start activity"},
    {"NoneFem", "Keine", "None"},
    {"Disqualification", "Disqualifikation", "Disqualification"},
    {"SigOnLPT", "Signal am Parallelport [s]", "Signal on parallel port [sec]"},
    {"DontUse", "Nicht verwenden", "Don´t use"},
    {"DistShort", "Abst.", "Dist."},
    {"RefuelOption", "Tankoption", "Refuel option"},
    {"FuelCapacity", "Tankinhalt", "Fuel capacity"},
    {"RefuelSpeed", "Tankgeschwindigkeit", "Refuel speed"},
    {"FuelConsumption", "Verbrauch", "Fuel consumption"},
    {"DelBefRefuel", "Verzögerung vor dem Tanken", "Delay before refuelling"},
    {"OutOfFuelActivity", "Aktion bei leerem Tank", "Out-of-fuel activity"},
    {"PenaltyTime", "Strafzeit", "Penalty time"},
    {"MinLapsAvg", "Mindestanzahl Runden für das Speichern von Durchschnitten", "Minimum Laps for storing of Averages"},
    {"SaveAllLaps", "Alle Rundenzeiten speichern ?", "Save all laptimes ?"},
    {"SaveBestLapsNo", "Anzahl zu speichernder Runden je Spur und Lauf", "Number of laps/lane and timing session to save"},
    {"SaveTotalLaps", "Gesamtzahl zu speichernder Runden", "Total number of laps to save"},
    {"Config", "Konfiguration", "Configuration"},
    {"DispEveryLap", "Anzeige nach jeder Runde", "Display after every lap"},
    {"DispEverySec", "Anzeige jede n-te Sekunde", "Display every n-th second"},
    {"RndGen", "Zufall", "Random"},
    {"MoreLapsSaved", "Für mindestens eine Strecke sind bereits mehr Runden gespeichert. Anzahl der Runden trotzdem verringern ?", "There are allready more laps stored for at least one track. Nevertheless reduce number of laps ?"},
    {"allways", "immer", "allways"},
    {"never", "nie", "never"},
    {"ask", "fragen", "ask"},
    {"SaveDatFileAfterSession", "Datei nach jedem Lauf speichern", "Save file after each timing session"},
    {"NumLights", "Anzahl Lichter", "Number of Lights"},
    {"ShowLapTableAfterSession", "Rundentabelle nach jedem Lauf anzeigen", "Show lap table after each session"},
    {"ShowWizard", "Assistent anzeigen", "Show Wizard"},
};

// ManageTrackSystemsDlg (58)
constexpr CatalogueMessage kManageTrackSystemsDlg[] = {
    {"Import", "Importieren", "Import"},
    {"Export", "Exportieren", "Export"},
    {"TrackWidth", "Bahnbreite", "Track width"},
    {"TrackBorderWidth", "Randstreifenbreite", "Border width"},
    {"OutDiamTight", "Außendurchmesser der engsten Kurve", "Outer diameter of tightest curve"},
    {"SteepTurn", "Steilkurve", "Banked curve"},
    {"Banking", "Überhöhung", "Banking"},
    {"SectionsUsed", "Abschnitte dieses Systems werden in Strecken verwendet.", "Sections of this system are used in track layouts."},
    {"ConfigChanged", "Die Konfiguration wurde geändert.", "The configuration has been changed."},
    {"ConfigChangedSecsDel", "Die Konfiguration wurde geändert. Nicht mehr passende Abschnitte werden gelöscht.", "The configuration has been changed. Sections that no longer fit are deleted."},
    {"BankedCurvesUsed", "Steilkurven dieses Systems werden in mindestens einer Strecke verwendet.", "Banked curves of this system are used in at least one layout."},
    {"LayoutDeleted", "Streckenverläufe wurden gelöscht.", "Track layouts have been deleted."},
    {"StartUndefined", "Es ist kein Startgleis festgelegt.", "No start section has been defined."},
    {"StartChanged", "Das Startgleis wurde geändert.", "The start section has been changed."},
    {"Straights", "Geraden", "Straights"},
    {"PowerTerminals", "Einspeisungen", "Power Terminals"},
    {"Curves", "Kurven", "Curves"},
    {"BankedCurves", "Steilkurven", "Banked Curves"},
    {"Shunts", "Spurwechsel", "Lane changes"},
    {"Shunt", "Spurwechsel", "Lane change"},
    {"Double", "doppelt", "double"},
    {"Bridges", "Brücken", "Bridges"},
    {"Chicanes", "Schikanen", "Chicanes"},
    {"Loopings", "Loopings", "Loopings"},
    {"Looping", "Looping", "Looping"},
    {"OtherStraights", "Sonderteile", "Special Parts"},
    {"OtherStraight", "Sonderteil", "Special part"},
    {"EndParts", "Endstücke", "End Parts"},
    {"EndPart", "Endstück", "End part"},
    {"straight", "gerade", "straight"},
    {"arc", "Bogen", "arc"},
    {"startlength", "Anfangslänge", "Start length"},
    {"mainlength", "Hauptlänge", "Main length"},
    {"side", "Seite", "Side"},
    {"SystemExists", "Ein Bahnsystem dieses Namens existiert bereits.", "There is already a track system using the given name."},
    {"InputInvalid", "Die Eingabedaten sind ungültig.", "Input data is invalid."},
    {"SystemUsed", "Abschnitte dieses Systems werden bereits in mindestens einer Strecke verwendet. Diese Strecken werden gelöscht !", "Sections of this system are already used in at least one layout. Those layouts will be deleted !"},
    {"SystemUsedDeletingTimes", "Abschnitte dieses Systems werden bereits in mindestens einer Strecke verwendet. Die Zeitnahmedaten dieser Strecken werden gelöscht !", "Sections of this system are already used in at least one layout. Timing data for those tracks will be deleted !"},
    {"SectionUsedDeleting", "Dieser Abschnittstyp wird in mindestens einer Strecke verwendet. Diese Strecken werden auf 2 Spuren umgestellt, die Abschnitte entfernt und alle gefahrenen Runden gelöscht.", "This section type has been used in at least one layout. Those layouts will be converted to 2 lanes, the sections are removed and all timed laps will be deleted."},
    {"Packs", "Packungen", "Packs"},
    {"Diameter", "Durchmesser", "Diameter"},
    {"Concaves", "Überführungen", "Fly Over-Sections"},
    {"Concave", "Überführung", "Fly-over section"},
    {"PreferredCurve", "Bevorzugte Kurve", "Preferred curve"},
    {"SystemExistsJoin", "Es gibt bereits ein zum neuen passendes Bahnsystem. Soll das neue damit zusammengeführt werden ?", "There´s already an existing track system that fits the new one. Do you want the new one to be joined with it ?"},
    {"SystemUsedReplace", "Abschnitte dieses Systems werden bereits in mindestens einer Strecke verwendet. Diese Strecken können verloren gehen !", "Sections of this system are already used in at least one layout. Those layouts may get lost !"},
    {"CSPStandardStraight", "Standardgerade", "Standard straight"},
    {"CSPPowerTerminal", "Anschlussgerade", "Power terminal"},
    {"CSPChicane", "Schikane", "Chicane"},
    {"CSPBridge", "Brücke", "Bridge"},
    {"CSPCurbEnd", "Randstreifenende", "Curb end"},
    {"LapCounter", "Rundenzähler", "Lap counter"},
    {"BasicPack", "Grundpackung", "Basic pack"},
    {"UseTrackSystemNameInDescription", "Bahnsystemnamen in der Beschreibung verwenden", "Use track system name in description"},
    {"CSPPROXShunt", "Spurwechselgleis", "Lane change section"},
    {"ExpandedView", "erweiterte Ansicht", "expanded view"},
    {"MechLapCounter", "Mechanischer Rundenzähler", "Mechanical lap counter"},
    {"BasicPacks", "Grundpackungen", "Basic packs"},
};

// ManageTyresDlg (2)
constexpr CatalogueMessage kManageTyresDlg[] = {
    {"Manufacturer", "Hersteller", "Manufacturer"},
    {"Material", "Material", "Material"},
};

// ManageVoltagesDlg (1)
constexpr CatalogueMessage kManageVoltagesDlg[] = {
    {"Voltage", "Spannung", "Voltage"},
};

// ManageWeightsDlg (2)
constexpr CatalogueMessage kManageWeightsDlg[] = {
    {"SummedTrimWeight", "Gesamtes Trimmgewicht", "Total trim weight"},
    {"Grams", "Gramm", "Grams"},
};

// PartListDialog (9)
constexpr CatalogueMessage kPartListDialog[] = {
    {"DisplayTitleLines", "Überschriften anzeigen", "Display titles"},
    {"DisplayTrackBorders", "Randstreifen anzeigen", "Display track borders"},
    {"Section", "Abschnitt", "Section"},
    {"unused", "unbenutzt", "unused"},
    {"used", "benutzt", "used"},
    {"AlwaysOnTop", "Immer im Vordergrund", "Always on Top"},
    {"MoreSectionsAvailable", "Es sind weitere Abschnitte verfügbar", "There are more sections available"},
    {"AllSectionsUsed", "Alle verfügbaren Abschnitte dieses Typs sind in Verwendung", "All available sections of this type are in use"},
    {"MoreSectionsNeeded", "Es werden mehr Abschnitte dieses Typs benötigt", "More sections of this type are required"},
};

// PrintSetupDialog (10)
constexpr CatalogueMessage kPrintSetupDialog[] = {
    {"OnePage", "Eine Seite", "One Page"},
    {"Raster", "Raster", "Raster"},
    {"LayoutSection", "Streckenausschnitt", "Layout Section"},
    {"Content", "Inhalt", "Content"},
    {"GFXOnly", "Nur Grafik", "Graphics only"},
    {"TextOnly", "Nur Teileliste", "Part list only"},
    {"GFXAndText", "Grafik und Teileliste", "Graphics and part list"},
    {"NumCols", "Anzahl Spalten", "# of columns"},
    {"NumRows", "Anzahl Zeilen", "# of rows"},
    {"SuggestNumRows", "Zeilenanzahl vorschlagen", "Suggest number of rows"},
};

// ProEdDialog (9)
constexpr CatalogueMessage kProEdDialog[] = {
    {"Prototypes", "Prototypen", "Prototypes"},
    {"use", "verwenden", "use"},
    {"edit", "bearbeiten", "edit"},
    {"Forward", "Vorwärts", "Forward"},
    {"Reverse", "Rückwärts", "Reverse"},
    {"Stay", "Beibehalten", "Stay"},
    {"GetPrototype", "Ausgewählten Abschnitt übernehmen", "Get selected section"},
    {"Direction", "Richtung", "Direction"},
    {"unused", "unbenutzt", "unused"},
};

// RenameTrackDlg (1)
constexpr CatalogueMessage kRenameTrackDlg[] = {
    {"RenameTrack", "Strecke umbenennen", "Rename Track"},
};

// SaveFastlapsDialog (2)
constexpr CatalogueMessage kSaveFastlapsDialog[] = {
    {"LaptimesAreSaved", "Rundenzeiten werden gespeichert", "Laptimes are beeing saved"},
    {"PleaseWait", "Bitte warten", "Please wait"},
};

// SaveTrackLibBatchDialog (15)
constexpr CatalogueMessage kSaveTrackLibBatchDialog[] = {
    {"Folder", "Ordner", "Folder"},
    {"ImageFiles", "Bilddateien", "Image files"},
    {"ImageSize", "Bildgröße", "Image size"},
    {"AspectRatio", "Seitenverhältnis", "Aspect ratio"},
    {"free", "frei", "free"},
    {"ImageQuality", "Bildqualität", "Image quality"},
    {"low", "niedrig", "low"},
    {"high", "hoch", "high"},
    {"IndexFile", "Indexdatei", "Index file"},
    {"Separator", "Trennzeichen", "Separator"},
    {"Tabulator", "Tabulator", "Tabulator"},
    {"Semicolon", "Semikolon", "Semicolon"},
    {"Space", "Leerzeichen", "Space"},
    {"ImageSizeTooSmall", "Die angegebene Bildgröße ist zu klein.", "Defined image size too small."},
    {"ProgressiveEncoding", "Progressive Kodierung", "Progressive encoding"},
};

// ExportTrackJPGDialog (2)
constexpr CatalogueMessage kExportTrackJPGDialog[] = {
    {"FileName", "Dateiname", "File name"},
    {"Set", "Festlegen", "Set"},
};

// StyleDialog (14)
constexpr CatalogueMessage kStyleDialog[] = {
    {"Active", "Aktiv", "Active"},
    {"Polygons", "Polygone", "Polygons"},
    {"LineColors", "Linienfarben", "Line colors"},
    {"Text", "Text", "Text"},
    {"Suffix", "Zusatz", "Suffix"},
    {"BckColor", "Hintergrundfarbe", "Background color"},
    {"TextColor", "Textfarbe", "Text color"},
    {"Bold", "Fett", "Bold"},
    {"Italic", "Kursiv", "Italic"},
    {"Underlined", "Unterstrichen", "Underlined"},
    {"InvalidFontSize", "Ungültige Schriftgröße.", "Invalid font size."},
    {"Solid", "Gefüllt", "Solid"},
    {"Clear", "Leer", "Clear"},
    {"Diagonal", "Diagonal", "Diagonal"},
};

// TimingClubRaceFractionDialog (2)
constexpr CatalogueMessage kTimingClubRaceFractionDialog[] = {
    {"AddDistances", "Zusätzliche Distanzen", "Additional Distances"},
    {"Remainder", "Rest", "Remainder"},
};

// TimingClubRaceResultDialog (2)
constexpr CatalogueMessage kTimingClubRaceResultDialog[] = {
    {"Standings", "Wertung", "Standings"},
    {"Restart", "Neustart", "Restart"},
};

// TimingClubRaceSetupDialog (12)
constexpr CatalogueMessage kTimingClubRaceSetupDialog[] = {
    {"Duration", "Dauer", "Duration"},
    {"DurVal", "Dauer [Min. oder Runden]", "Duration [Min. or Laps]"},
    {"Hardware", "Hardware", "Hardware"},
    {"WindowLayout", "Fensterlayout", "Window layout"},
    {"Participants", "Teilnehmer", "Participants"},
    {"ChooseConfig", "Konfiguration wählen", "Choose configuration"},
    {"UncompLapsPenaltyFactor", "Straffaktor für nicht beendete Runden", "Penalty factor for uncompleted laps"},
    {"Swap", "Tauschen", "Swap"},
    {"Repeats", "Wiederholungen", "Repeat"},
    {"SelectDriver", "Fahrer auswählen", "Select driver"},
    {"AlwaysStartAtStartFinish", "Immer an Start/Ziel starten", "Always start at Start/Finish"},
    {"LPTSignalBeforeTimingAtStart", "\"Vor der Zeitnahme\" beim Rennstart am LPT ausgeben", "Output \"Before Timing\" on LPT at Race Start"},
};

// GreenLightSetupDialog (7)
constexpr CatalogueMessage kGreenLightSetupDialog[] = {
    {"BeforeTiming", "Vor der Zeitnahme", "Before timing"},
    {"On", "An", "On"},
    {"Off", "Aus", "Off"},
    {"RaceStart", "Rennstart", "Race start"},
    {"RaceEnd", "Rennende", "Race end"},
    {"AfterTiming", "Nach der Zeitnahme", "After timing"},
    {"Test", "Test", "Test"},
};

// JumpStartSetupDialog (5)
constexpr CatalogueMessage kJumpStartSetupDialog[] = {
    {"JumpStartSignals", "Frühstartsignale", "Jump start signals"},
    {"SetOrClearBits", "Bits setzen oder löschen", "Set or clear bits"},
    {"Set", "Setzen", "Set"},
    {"Clear", "Löschen", "Clear"},
    {"OutOfFuelSignals", "Signale bei leerem Tank", "Out-of-fuel signals"},
};

// TimingKORaceResultDlg (1)
constexpr CatalogueMessage kTimingKORaceResultDlg[] = {
    {"Continue", "Weiter", "Continue"},
};

// TimingKORaceDlg (8)
constexpr CatalogueMessage kTimingKORaceDlg[] = {
    {"for", "für", "for"},
    {"NumRaces", "Anzahl Rennen", "Number of Races"},
    {"Limited", "begrenzt", "limited"},
    {"Unlimited", "unbegrenzt", "unlimited"},
    {"NumLapsEnd", "Anzahl Runden am Ende", "# of laps at end"},
    {"AddPointsEnd", "Anzahl Punkte am Ende", "# of points at end"},
    {"LapsBehind", "Runden zurück", "Laps behind"},
    {"PosShort", "Pos.", "Pos."},
};

// TimingLaneConfigDialog (2)
constexpr CatalogueMessage kTimingLaneConfigDialog[] = {
    {"SaveAs", "Speichern als", "Save as"},
    {"Accept", "Übernehmen", "Accept"},
};

// LightSetupDialog (2)
constexpr CatalogueMessage kLightSetupDialog[] = {
    {"BuildingInstr", "Bauanleitung", "Building instructions"},
    {"UseLightOnLPT", "Startampel am LPT verwenden", "Use starting lights on LPT"},
};

// TimingLightTestDialog (2)
constexpr CatalogueMessage kTimingLightTestDialog[] = {
    {"SigOutLPT", "Signale am LPT ausgeben", "Output signals to LPT"},
    {"SamePins", "Mehrere Signale verwenden dieselben Pins.", "Several signals use the same pins."},
};

// TimingRCSetupDlg (9)
constexpr CatalogueMessage kTimingRCSetupDlg[] = {
    {"Information", "Information", "Information"},
    {"Port", "Port", "Port"},
    {"Sensor", "Sensor", "Sensor"},
    {"LaneSetup", "Spurkonfiguration", "Lane setup"},
    {"StatusPressBtn", "STATUS: Zum Ändern bitte die entsprechende Schaltfläche drücken.", "STATUS: Please press respective button to change."},
    {"RCLevel", "Pegel", "Level"},
    {"RCDelay", "Verzögerung", "Delay"},
    {"RCWPeriod", "Wartezeit", "Waiting period"},
    {"StatusSignal", "STATUS: Bitte das Signal für diese Spur auslösen. ESC zum Abbrechen.", "STATUS: Please trigger signal for this lane. ESC to cancel."},
};

// TimingResultViewerDlg (4)
constexpr CatalogueMessage kTimingResultViewerDlg[] = {
    {"Entry", "Eintrag", "Entry"},
    {"DelCurRec", "Aktuellen Eintrag löschen ?", "Delete current entry ?"},
    {"DelAllRecs", "Alle Einträge dieser Strecke löschen ?", "Delete all entries of this track ?"},
    {"DelAllRecsOnAllTracks", "Alle Einträge aller Strecken löschen ?", "Delete all entries of all tracks ?"},
};

// TimingRNDSetupDlg (1)
constexpr CatalogueMessage kTimingRNDSetupDlg[] = {
    {"Probability", "Wahrscheinlichkeit", "Probability"},
};

// TimingSessionDialog (7)
constexpr CatalogueMessage kTimingSessionDialog[] = {
    {"TimeLapsLimit", "Zeit-/Rundenbegrenzung", "Time/Laps limit"},
    {"NotEnoughLanes", "Für die Zeitnahme stehen nicht genügend Spuren zur Verfügung. Mögliche Ursache: Alle Spuren wurden in der Spurkonfiguration ausgeschaltet (bei 2-spurigen Strecken sind die Spuren 3 und 4 automatisch ausgeschaltet).", "There are not enough lanes available for timing. Possible cause: All lanes have been disabled in the lane setup dialog (lanes 3 and 4 are automatically disabled for 2-lane layouts)."},
    {"InvisFuelGauges", "Die Tankanzeigen sind in diesem Fensterlayout nicht sichtbar. Die Tankoption wird ausgeschaltet.", "Fuel gauges are invisible in this window layout. The refuel option is being disabled."},
    {"TimeLimit", "Zeitbegrenzung", "Time limit"},
    {"LapsLimit", "Rundenbegrenzung", "Laps limit"},
    {"Limit", "Begrenzung", "Limit"},
    {"Ready?", "Bereit ?", "Ready ?"},
};

// TimingSimpleRaceDlg (4)
constexpr CatalogueMessage kTimingSimpleRaceDlg[] = {
    {"WinnerFinish", "Sieger im Ziel", "winner finishes"},
    {"NextFinish", "nächste Zieldurchfahrt aller Fahrer", "next time all drivers cross the finish line"},
    {"CompleteDist", "alle Fahrer haben die Distanz absolviert", "all drivers have completed the given distance"},
    {"ExtraTimeSec", "Zusatzzeit [s]", "Extra Time [s]"},
};

// TimingSoundDlg (30)
constexpr CatalogueMessage kTimingSoundDlg[] = {
    {"LightsOn", "Startampel an", "Starting lights on"},
    {"Sound", "Klang", "Sound"},
    {"None", "Keiner", "None"},
    {"PCSpeaker", "PC-Lautsprecher", "PC Speaker"},
    {"Soundcard", "Soundkarte", "Soundcard"},
    {"NumSounds", "Anzahl Töne", "# of sounds"},
    {"SoundDur", "Dauer [ms]", "Duration [ms]"},
    {"Pause", "Pause [ms]", "Pause [ms]"},
    {"Pitch", "Tonhöhe", "Pitch"},
    {"Test", "Test", "Test"},
    {"Signals", "Signale", "Signals"},
    {"SF", "Start / Ziel", "Start / Finish"},
    {"PersBest", "Persönliche Bestzeit im Lauf", "Personal best in session"},
    {"FastLap", "Bestzeit im Lauf", "Best in session"},
    {"End", "Ende", "End"},
    {"LastLap", "Letzte Runde", "Last lap"},
    {"LaneEnd", "Laufende für Spur", "End of session for lane"},
    {"JumpStart", "Frühstart", "Jump start"},
    {"EndPenalty", "Ende der Strafzeit", "End of penalty time"},
    {"LowFuelWarning", "Tankreserve-Warnung", "Low-on-fuel-warning"},
    {"OutOfFuel", "Tank leer", "Out of fuel"},
    {"Refuelling", "Tanken", "Refuelling"},
    {"RefuelStart", "Tankbeginn", "Refuel start"},
    {"RefuelEnd", "Tankende", "Refuel end"},
    {"WavNotFound", "Mindestens eine Klangdatei wurde im Korvane-Verzeichnis nicht gefunden. Die zugehörigen Einstellungen werden entfernt.", "At least one soundfile couldn´t be found in the Korvane-folder. The corresponding setting are being removed."},
    {"FileExists", "Die Datei \"%1\" existiert bereits. Überschreiben ?", "The file \"%1\" already exists. Overwrite ?"},
    {"ConfigWritten", "Konfiguration gespeichert.", "Configuration written."},
    {"ConfigRead", "Konfiguration geladen.", "Configuration read."},
    {"Light", "Licht", "Light"},
    {"CopyLaneConfig", "Spurkonfiguration kopieren", "Copy lane configuration"},
};

// TimingWindowLayoutSetupDialog (21)
constexpr CatalogueMessage kTimingWindowLayoutSetupDialog[] = {
    {"LayoutsForTiming", "Fensterlayouts für die Zeitnahme", "Window layouts for timing"},
    {"Orientation", "Ausrichtung", "Orientation"},
    {"NewName", "Neuer Name", "New name"},
    {"CopyTo", "Kopieren nach", "Copy to"},
    {"Copy", "Kopieren", "Copy"},
    {"HeaderSize", "Größe der Überschriften", "Size of headings"},
    {"CommonXOffset", "Gemeinsamer X-Versatz", "Common X-Offset"},
    {"Horizontally", "Horizontal", "Horizontally"},
    {"Vertically", "Vertikal", "Vertically"},
    {"WindowSize", "Fenstergröße", "Window size"},
    {"UseElementsFont", "Schriftart des Elements verwenden", "Use element´s font"},
    {"UseLaneColor", "Farbe der Spur verwenden", "Use lane´s color"},
    {"Properties", "Eigenschaften", "Properties"},
    {"XOffset", "X-Versatz", "X-Offset"},
    {"YOffset", "Y-Versatz", "Y-Offset"},
    {"Heading", "Überschrift", "Heading"},
    {"OnSameLine", "In derselben Zeile", "On same line"},
    {"Update", "Aktualisieren", "Update"},
    {"Auto", "Auto", "Auto"},
    {"SetupExists", "Eine Konfiguration dieses Namens existiert bereits", "A setup with this name already exists"},
    {"MinOneLayout", "Es muss mindestens eine Layoutkonfiguration vorhanden sein.", "There must be at least one layout setup."},
};

// Cars (3)
constexpr CatalogueMessage kCars[] = {
    {"NoAddRecords", "Keine zusätzlichen Einträge möglich.", "No more records can be added."},
    {"RecExists", "Dieser Eintrag existiert bereits.", "This entry already exists."},
    {"OneRec", "Es muss zumindest ein Eintrag verbleiben.", "There must be at least one entry left."},
};

// GenericReport (2)
constexpr CatalogueMessage kGenericReport[] = {
    {"Page", "Seite", "Page"},
    {"PrintingWait", "Es wird gedruckt. Bitte warten...", "Printing. Please wait..."},
};

// Sections (21)
constexpr CatalogueMessage kSections[] = {
    {"DoubleStraight", "Doppelgerade", "Double straight"},
    {"Straight", "Gerade", "Straight"},
    {"1/2Straight", "1/2 Gerade", "1/2 straight"},
    {"1/3Straight", "1/3 Gerade", "1/3 straight"},
    {"1/4Straight", "1/4 Gerade", "1/4 straight"},
    {"1/5Straight", "1/5 Gerade", "1/5 straight"},
    {"PowerTerminal", "Anschlussgerade", "Power terminal"},
    {"Changeover", "Überleitung", "Changeover"},
    {"Chicane", "Schikane", "Chicane"},
    {"Jump", "Sprungschanze", "Jump"},
    {"Bridge", "Brücke", "Bridge"},
    {"AdapterStraight", "Adaptergerade", "Adapter straight"},
    {"BankedCurve", "Steilkurve", "Banked curve"},
    {"1/1Straight", "1/1 Gerade", "1/1 straight"},
    {"InnerBorder", "Randstreifen innen", "Inner track border"},
    {"OuterBorder", "Randstreifen außen", "Outer track border"},
    {"InnerBorderShort", "Innenrand", "Inner border"},
    {"OuterBorderShort", "Außenrand", "Outer border"},
    {"ExtensionSet", "Ausbauset", "Extension set"},
    {"small", "klein", "small"},
    {"large", "groß", "large"},
};

// KVGlobals (14)
constexpr CatalogueMessage kKVGlobals[] = {
    {"Tracklib", "Streckenbibliothek", "Track library"},
    {"WAVFiles", "WAV-Dateien", "WAV-Files"},
    {"SoundSetup", "Klangkonfiguration", "Sound setup"},
    {"TextFiles", "Textdateien", "Text files"},
    {"LastSpeed", "Letzte Geschwindigkeit", "Last speed"},
    {"BestLap", "Beste Runde", "Best lap"},
    {"BestSpeed", "Beste Geschwindigkeit", "Best speed"},
    {"LastSplit", "Letzte Zwischenzeit", "Last split time"},
    {"LastTopSpeed", "Letzte Teilgeschwindigkeit", "Last top speed"},
    {"BestSplit", "Beste Zwischenzeit", "Best split time"},
    {"BestTopSpeed", "Beste Teilgeschwindigkeit", "Best top speed"},
    {"Fuel", "Tankfüllung", "Fuel"},
    {"RecordOnLane", "Rekord auf Spur", "Record on lane"},
    {"OutputConfig", "Signalkonfiguration", "Signal configuration"},
};

// TEStyles (1)
constexpr CatalogueMessage kTEStyles[] = {
    {"NoAddConfigs", "Keine zusätzlichen Konfigurationen möglich.", "No more configurations can be added."},
};

// TimingEventFunctions (9)
constexpr CatalogueMessage kTimingEventFunctions[] = {
    {"Annul", "Annullieren", "Annul"},
    {"Runs", "Läufe", "Heats"},
    {"RepLastRun", "Letzten Lauf wirklich wiederholen ?", "Really repeat last run ?"},
    {"WinnerIs", "Der Sieger ist", "The winner is"},
    {"Races", "Rennen", "Races"},
    {"EndElRace", "Ausscheidungsrennen wirklich beenden ?", "Really end elimination race ?"},
    {"EndClubRace", "Clubrennen wirklich beenden ?", "Really end club race ?"},
    {"FinStandings", "Endwertung", "Final standings"},
    {"after", "nach", "after"},
};

// TimingEvents (6)
constexpr CatalogueMessage kTimingEvents[] = {
    {"on", "auf", "on"},
    {"Wins", "Sieg(e)", "Win(s)"},
    {"TotalTime", "Gesamtzeit", "Total time"},
    {"BestLaps", "Beste Rundenzeiten", "Best laptimes"},
    {"BestAvgs", "Beste Durchschnittszeiten", "Best average times"},
    {"PitStops", "Boxenstopps", "Pit stops"},
};

// TLEditFunctions (9)
constexpr CatalogueMessage kTLEditFunctions[] = {
    {"NotEnoughSections", "Nicht genügend Bahnabschnitte.", "Not enough track sections."},
    {"NoStraights", "Keine Geraden verwendet.", "No straights used."},
    {"NotEnoughStraights", "Nicht genügend Geraden verwendet.", "Not enough straights used."},
    {"AngleStartEnd", "Winkel zwischen Start und Ende", "Arc between start and end"},
    {"OddCO", "Ungerade Anzahl verwendeter Überleitungen", "Odd number of used changeover sections"},
    {"IncPower", "Fehlerhafte Einspeisung", "Incorrect power definition"},
    {"NoUndo", "Es gibt keine Änderungen, die rückgängig gemacht werden können.", "There are no changes to undo."},
    {"ReallyUndo", "Wirklich rückgängig machen ?", "Really undo ?"},
    {"NoRedo", "Es gibt keine Änderungen, die wiederholt werden können.", "There are no changes to redo."},
};

// Tracks (1)
constexpr CatalogueMessage kTracks[] = {
    {"NoAddTracks", "Keine zusätzlichen Einträge möglich.", "No more tracks can be added."},
};

// GlobalMessageDialog (9)
constexpr CatalogueMessage kGlobalMessageDialog[] = {
    {"Yes", "Ja", "Yes"},
    {"No", "Nein", "No"},
    {"OK", "OK", "OK"},
    {"Cancel", "Abbrechen", "Cancel"},
    {"Help", "Hilfe", "Help"},
    {"Warning", "Warnung", "Warning"},
    {"Error", "Fehler", "Error"},
    {"Information", "Information", "Information"},
    {"Confirmation", "Bestätigung", "Confirmation"},
};

// TimingSession (1)
constexpr CatalogueMessage kTimingSession[] = {
    {"SaveFastlaps", "Schnellste Rundenzeiten speichern ?", "Save best laptimes ?"},
};

// TimingInputSetupCheckDlg (7)
constexpr CatalogueMessage kTimingInputSetupCheckDlg[] = {
    {"Check", "Prüfen", "Check"},
    {"NumLanes", "Anzahl Spuren", "# of Lanes"},
    {"SameSignal", "Beide Konfigurationen verwenden dasselbe Signal !", "Both configurations are using the same signal !"},
    {"TrackCall", "Rennunterbrechung", "Track Call"},
    {"CheckCompleted", "Prüfung abgeschlossen", "Check Completed"},
    {"ConflictsFound", "Konflikte gefunden", "Conflicts detected"},
    {"NoConflictsFound", "Keine Konflikte gefunden", "No conflicts detected"},
};

// TimingInputSetupDlg (4)
constexpr CatalogueMessage kTimingInputSetupDlg[] = {
    {"Signals", "Signale", "Signals"},
    {"NumSignals", "Anzahl Signale", "# of signals"},
    {"DistToSF", "Abstand zu Start / Ziel", "Distance to Start / Finish"},
    {"DistToSplit", "Abstand zur Zwischenzeit", "Distance to split"},
};

// TimingOutputSignalConfigDlg (14)
constexpr CatalogueMessage kTimingOutputSignalConfigDlg[] = {
    {"ProgramStart", "Programmstart", "Program start"},
    {"ProgramEnd", "Programmende", "Program end"},
    {"TrackCallBegin", "Beginn der Rennunterbrechung", "Track Call start"},
    {"TrackCallEnd", "Ende der Rennunterbrechung", "Track Call end"},
    {"RefuelWait", "Warten auf Tanken", "Wait for refuel"},
    {"Program", "Programm", "Program"},
    {"Timing", "Zeitnahme", "Timing"},
    {"Duration", "Signaldauer [ms]", "Signal duration [ms]"},
    {"NumSplits", "Anzahl Zwischenzeiten", "# of splits"},
    {"ClickPortDiagramToChangeSignal", "Zum Ändern des Signals auf das Port-Diagramm klicken.", "Click the port diagram to change the signal."},
    {"SignalsCantBeChangedBecause", "Die Signale dieser Seite können nicht geändert werden, weil:", "The signals on this page cannot be changed because:"},
    {"RefuelOptionIsDisabled", "Die Tankoption ist ausgeschaltet.", "The refuel option is disabled."},
    {"OutOfFuelNoLPT", "Das Ereignis \"Tank leer\" löst kein LPT-Signal aus.", "\"Out of Fuel\"-event is not configured to trigger a LPT-signal."},
    {"JumpStartNoLPT", "Das Ereignis \"Frühstart\" löst kein LPT-Signal aus.", "\"Jump Start\"-event is not configured to trigger a LPT-signal."},
};

// FastLapsChangeDialog (9)
constexpr CatalogueMessage kFastLapsChangeDialog[] = {
    {"ChangeFastLaps", "Schnellste Runden ändern", "Change fastest laps"},
    {"Label1", "Welche Rundenzeiten sollen geändert werden ?", "Which laptimes should be updated ?"},
    {"ReallyChangeFastLaps", "Schnellste Runden wirklich ändern ?", "Really change fastest laps ?"},
    {"ChangeSelectedRecs", "Alle ausgewählten Einträge ändern ?", "Update all selected records ?"},
    {"ChangeAllFromList", "Alle aufgelisteten Einträge ändern ?", "Update all listed records ?"},
    {"ChangeTrk", "Alle Einträge dieser Strecke ändern ?", "Update all records for this track ?"},
    {"ChangeAll", "Alle Einträge ALLER Strecken ändern ?", "Update all records for ALL tracks ?"},
    {"AvailableColumns", "Verfügbare Spalten", "Available Columns"},
    {"UsedColumns", "Verwendete Spalten", "Used Columns"},
};

// TimingWindowResultLayoutSetupDialog (1)
constexpr CatalogueMessage kTimingWindowResultLayoutSetupDialog[] = {
    {"Back", "Zurück", "Back"},
};

// TimingLapTimeEditDialog (2)
constexpr CatalogueMessage kTimingLapTimeEditDialog[] = {
    {"Reset", "Zurücksetzen", "Reset"},
    {"DontShow", "Diesen Dialog nicht mehr anzeigen", "Don´t show this dialog again"},
};

// TEAddPowerAutoDialog (1)
constexpr CatalogueMessage kTEAddPowerAutoDialog[] = {
    {"Distance", "Abstand", "Distance"},
};

// TrackSystemMergeDlg (8)
constexpr CatalogueMessage kTrackSystemMergeDlg[] = {
    {"SystemsExistFit", "Es wurden mehrere zu dem neuen Bahnsystem passende bestehende gefunden.", "There´s more than one existing track system that fits the new one."},
    {"SystemsJoin", "Bitte dasjenige auswählen, mit dem das neue zusammengeführt werden soll.", "Please select the one to join the new one to."},
    {"CancelCreateNewSystem", "Mit \"Abbrechen\" wird ein neues Bahnsystem angelegt.", "Click \"Cancel\" to create a new track system definition."},
    {"SystemsExistFit", "Es wurden mehrere alternative Bahnsysteme gefunden.", "There´s more than one alternative track system."},  // second "SystemsExistFit": by index only
    {"UseWhichSystem", "Welches soll verwendet werden ?", "Which one should be used ?"},
    {"CancelExits", "Mit \"Abbrechen\" wird ohne Änderungen beendet.", "Click \"Cancel\" to leave without changes."},
    {"ImportUseWhichSystem", "Welches Bahnsystem soll für den Import verwendet werden ?", "Which track system is to be used for the import ?"},
    {"MinOneSystemsExistFit", "Es gibt mindestens ein bestehendes Bahnsystem, das zum neuen passt.", "There´s at least one existing track system that fits the new one."},
};

// SetupFloorplanEditDialog (8)
constexpr CatalogueMessage kSetupFloorplanEditDialog[] = {
    {"Floorplans", "Grundrisse", "Floorplans"},
    {"Polygons", "Polygone", "Polygons"},
    {"AddPolygon", "Polygon hinzufügen", "Add polygon"},
    {"Move", "Verschieben", "Move"},
    {"SelectNone", "Auswahl aufheben", "Deselect"},
    {"Rotate", "Drehen", "Rotate"},
    {"FloorplanExists", "Der Grundriss existiert bereits. Überschreiben ?", "Floorplan exists. Overwrite ?"},
    {"ReallyDeleteFloorplan", "Grundriss wirklich löschen ?", "Really delete floorplan ?"},
};

// ManageCategoriesDialog (1)
constexpr CatalogueMessage kManageCategoriesDialog[] = {
    {"Categories", "Kategorien", "Categories"},
};

// SectionCountDialog (1)
constexpr CatalogueMessage kSectionCountDialog[] = {
    {"SectionAvailable", "Verfügbare Abschnitte", "Sections Available"},
};

// FloorplanLoadDialog (1)
constexpr CatalogueMessage kFloorplanLoadDialog[] = {
    {"InsertFloorplan", "Grundriss einfügen", "Insert Floorplan"},
};

// MainFunctionDialog (4)
constexpr CatalogueMessage kMainFunctionDialog[] = {
    {"MainMenuConfiguration", "Hauptmenü konfigurieren", "Main Menu Configuration"},
    {"AvailableFunctions", "Verfügbare Funktionen", "Available functions"},
    {"UsedFunctions", "Verwendete Funktionen", "Used functions"},
    {"Buttons", "Schaltflächen", "Buttons"},
};

// BasicDataUsageDialog (2)
constexpr CatalogueMessage kBasicDataUsageDialog[] = {
    {"BasicDataUsage", "Stammdaten verwenden", "Use Basic Data"},
    {"AreCurrentlyNotUsed", "werden derzeit im Programm nicht angezeigt. Sollen sie künftig angezeigt werden ?", "are currently not displayed in the program. Should they be displayed in the future ?"},
};

// kvWizards (66)
constexpr CatalogueMessage kKvWizards[] = {
    {"Back", "Zurück", "Back"},
    {"Next", "Weiter", "Next"},
    {"Skip", "Überspringen", "Skip"},
    {"Complete", "Fertigstellen", "Complete"},
    {"WelcomeToKorvane", "Willkommen bei Brevanta (Korvane)", "Welcome to Brevanta (Korvane)"},
    {"KorvaneDescription", "Korvane ist eine Software zur Verwaltung von Slotcar-Bahnen.", "Korvane is a software for the administration of slotcar tracks."},
    {"KorvaneWizardsIntro", "Korvane ist vielseitig anpassbar. Assistenten führen Sie durch die grundlegende Einrichtung.", "Korvane is highly customizable. There are wizards to guide you through the basic setup procedure."},
    {"ChooseWizards", "Bitte Assistenten auswählen", "Please choose wizards"},
    {"ChooseWizardsLong", "Bitte die Assistenten auswählen, die jetzt ausgeführt werden sollen.", "Please select the wizards that should run now."},
    {"Tracksystems", "Bahnsystem-Bibliotheken", "Track system libraries"},
    {"DescribeTracksystems", "Wenn Sie Streckenverläufe planen möchten:", "If you want to design track layouts:"},
    {"RCLaneConfig", "Racecontrol-Spurkonfiguration", "Racecontrol lane configuration"},
    {"DescribeRCLaneConfig", "Wenn Sie eine Racecontrol-Box besitzen und diese mit Korvane für die Zeitnahme verwenden möchten:", "If you own a Racecontrol-Box and would like to use it for timing with Korvane:"},
    {"DescribeTracksystemsWizard", "Assistent zur Konfiguration der Bahnsystem-Bibliotheken für den Streckenplaner.", "Wizard for configuring track system libraries for use in the track planner."},
    {"DescribeTrackplannerAndLibs", "Der Streckenplaner verwendet Bahnsystem-Bibliotheken, welche die Bahnteile jedes Bahnsystems beschreiben. Dieser Assistent installiert und entfernt sie.", "The track planner uses track system libraries that describe the sections of each track system. This wizard installs and removes them."},
    {"PreinstalledSystems", "Vorinstallierte Bahnsysteme", "Pre-installed track systems"},
    {"PreinstalledSystemsLong", "Diese Bahnsysteme sind bereits installiert.", "These track systems are already installed."},
    {"AlreadyInstalledSystems", "Bereits installierte Bahnsysteme:", "Already installed track systems:"},
    {"AlreadyInstalledSystemsHelp", "Nicht benötigte Bahnsysteme können am Ende dieses Assistenten entfernt werden.", "Track systems you don´t need can be removed at the end of this wizard."},
    {"Status", "Status", "Status"},
    {"AvailableTrackSystems", "Verfügbare Bahnsysteme", "Available track systems"},
    {"ImportingFile", "Importiere Datei", "Importing file"},
    {"ImportOfTrackLibs", "Import von Bahnsystem-Bibliotheken", "Import of track system libraries"},
    {"ImportOfTrackLibsLong", "Im Unterverzeichnis \"KTS\" gefundene Bahnsystem-Bibliotheken können importiert werden.", "Track system libraries found in the sub-folder \"KTS\" can be imported."},
    {"NoTrackLibsFound", "Im Unterverzeichnis \"KTS\" sind keine Bahnsystem-Bibliotheken vorhanden.", "There are no track system libraries present in the sub-folder \"KTS\"."},
    {"ClickNextToImportTracklib", "Klicken Sie auf Weiter, um diese Bahnsystem-Bibliothek zu importieren", "Click Next to import this track system library"},
    {"ChooseTracklibsToImport", "Bitte die zu importierenden Bahnsystem-Bibliotheken auswählen.", "Please choose the track system libraries to import."},
    {"ImportedTracklibs", "Importierte Bahnsystem-Bibliotheken", "Imported track system libraries"},
    {"TracklibRemoval", "Entfernen von Bahnsystem-Bibliotheken", "Removal of track system libraries"},
    {"ImportedTracklibsLong", "Installierte Bahnsystem-Bibliotheken", "Installed track system libraries"},
    {"TracklibRemovalInstructions", "Markieren Sie die Bahnsysteme, die entfernt werden sollen. Mindestens eines muss erhalten bleiben.", "Check the track systems you want to remove. At least one must remain."},
    {"TrackSystemRemoval", "Entfernen von Bahnsystemen", "Removal of track systems"},
    {"TrackSystemUsed", "Verwendete Bahnsysteme", "Track systems in use"},
    {"TrackSystemUsedLong", "Die folgenden Bahnsysteme werden in Streckenverläufen verwendet:", "The following track systems are used by track layouts:"},
    {"TrackSystemUsedInstruction", "Mit Weiter werden sie samt den Strecken entfernt, die sie verwenden. Mit Zurück kann die Auswahl geändert werden.", "Click Next to remove them together with the tracks that use them, or Back to change the selection."},
    {"TrackSystemConfigDone", "Die Bahnsysteme sind jetzt konfiguriert.", "The track systems are configured now."},
    {"TrackSystemConfigDoneLong", "Klicken Sie auf Fertigstellen, um den Assistenten zu beenden.", "Click Complete to finish the wizard."},
    {"Wizard", "Assistent", "Wizard"},
    {"RCConfigWizard", "Assistent zur Einrichtung der Racecontrol-Sensorbox", "Wizard for the setup of the Racecontrol Sensorbox"},
    {"RCConfigWizardLong", "Dieser Assistent ordnet die Sensoren Ihrer Racecontrol-Box den Spuren Ihrer Bahn zu.", "This wizard assigns the sensors of your Racecontrol box to the lanes of your track."},
    {"RCSensorsAreAttached", "Bitte stellen Sie sicher, dass die Sensoren montiert und an der Box angeschlossen sind.", "Please make sure that the sensors are mounted and attached to the box."},
    {"ConnectedRCBox", "Die Box muss mit dem Computer verbunden und eingeschaltet sein.", "The box must be connected to the computer and switched on."},
    {"SelectNumLanes", "Bitte die Anzahl der Spuren wählen", "Please select the numbe of lanes"},
    {"SelectNumLanesLong", "Wie viele Spuren hat Ihre Bahn ?", "How many lanes does your track have ?"},
    {"SelectSensorForLane", "Sensor für Spur", "Sensor for lane"},
    {"SensorUsageOnLane", "Sensorbelegung auf Spur", "Sensor usage on lane"},
    {"PleaseTriggerSignal", "Bitte fahren Sie jetzt mit einem Fahrzeug über diese Spur - an der Stelle, an der Sie den Racecontrol-Sensor montiert haben.", "Now please move a car over this lane - on the same spot where you mounted the Racecontrol sensor."},
    {"RCConfigCompleted", "Die Racecontrol-Konfiguration ist abgeschlossen.", "The Racecontrol configuration is completed."},
    {"ProgramReadyForRaces", "Korvane ist jetzt bereit für die Zeitnahme Ihrer Rennen.", "Korvane is now ready for timing your races."},
    {"WizardPreparesTiming", "Dieser Assistent bereitet die Zeitnahme vor.", "This wizard prepares the timing session."},
    {"ClickNextToConfig", "Klicken Sie auf Weiter, um den Lauf zu konfigurieren.", "Click Next to configure the session."},
    {"DontShowWizardNextTime", "Diesen Assistenten nächstes Mal nicht anzeigen.", "Do not show this wizard next time."},
    {"SelectTrack", "Strecke wählen", "Select track"},
    {"SelectTrackLonger", "Strecke für den Lauf wählen", "Select the track for the session"},
    {"SelectTrackLong", "Auf welcher Strecke möchten Sie fahren ?", "On which track do you want to race ?"},
    {"DriverOnLane", "Fahrer auf Spur", "Driver on lane"},
    {"LaneSetupDriverLong", "Bitte den Fahrer für diese Spur wählen oder eingeben:", "Please choose or enter the driver for this lane:"},
    {"LaneSetupCarLong", "Bitte das Fahrzeug für diese Spur wählen oder eingeben:", "Please choose or enter the car for this lane:"},
    {"ChooseMode", "Dauer wählen", "Choose duration"},
    {"ChooseModeLonger", "Dauer des Laufs wählen", "Choose the duration of the session"},
    {"ChooseModePracticeLong", "Wie lange soll das Training dauern ?", "How long should the practice last ?"},
    {"ChooseModeSimpleRaceLong", "Wie lange soll das Rennen dauern ?", "How long should the race last ?"},
    {"ChooseModeLong", "Bitte eine Zahl eingeben und Minuten oder Runden wählen.", "Enter a number and choose minutes or laps."},
    {"Minutes", "Minuten", "Minutes"},
    {"AllOptionsSet", "Alle Optionen sind eingestellt.", "All options are set."},
    {"ClickCompleteToStart", "Klicken Sie auf Fertigstellen, um den Lauf zu starten.", "Click Complete to start the session."},
};

// Groups of this program's own, after the built-in ones: language files
// address groups by position, so new groups only ever go at the end, and a
// group's new messages only at its end.

// ReportPrinting (6)
constexpr CatalogueMessage kReportPrinting[] = {
    {"NoPrinter", "Es ist kein Drucker eingerichtet. Richten Sie einen Drucker ein oder geben Sie den Bericht in eine Datei aus.",
     "No printer is set up. Set up a printer, or write the report to a file."},
    {"CannotStartPrinter", "Der Druck auf \"%1\" konnte nicht gestartet werden.",
     "Printing on \"%1\" could not be started."},
    {"CannotStartFile", "Der Druck in die Datei \"%1\" konnte nicht gestartet werden.",
     "Printing to the file \"%1\" could not be started."},
    {"NewPageFailed", "Der Drucker hat keine weitere Seite angenommen.", "The printer did not accept another page."},
    {"PrintingFailed", "Der Druck ist fehlgeschlagen.", "Printing failed."},
    {"CannotReplaceFile", "Der Druck konnte nicht als \"%1\" gespeichert werden; eine vorhandene Datei ist unverändert.",
     "The print could not be stored as \"%1\"; an existing file is unchanged."},
};

// About (12)
constexpr CatalogueMessage kAbout[] = {
    {"Description1", "Streckenplanung, Rennmaterial und Zeitnahme", "Track planning, racing material and lap timing"},
    {"Description2", "für Slotcar-Clubs und Heimbahnen", "for slot-car clubs and home tracks"},
    {"Web", "Web:", "Web:"},
    {"Downloads", "Downloads:", "Downloads:"},
    {"TrackSystems", "Bahnsysteme:", "Track systems:"},
    {"Mail", "E-Mail:", "Mail:"},
    {"FreeOfCharge", "Korvane ist kostenlos.", "Korvane is free of charge."},
    {"NoRestrictions", "Alle Funktionen sind ohne Einschränkung nutzbar.", "Every function can be used without restriction."},
    {"Contribution1", "Wenn Ihnen das Programm gefällt, freuen wir uns", "If you like the program, we welcome"},
    {"Contribution2", "über einen freiwilligen Beitrag zu seiner Weiterentwicklung.",
     "a voluntary contribution to its further development."},
    {"Contribution3", "Schreiben Sie uns an die oben genannte Adresse.", "Please write to the address above."},
    {"ThankYou", "Vielen Dank!", "Thank you!"},
};

// Help (1)
constexpr CatalogueMessage kHelp[] = {
    {"NotInstalled", "Für dieses Thema (%1) ist keine Hilfe installiert.", "No help is installed for this topic (%1)."},
};

// DatFile (42)
constexpr CatalogueMessage kDatFile[] = {
    {"Damaged", "Die Datendatei \"%1\" ist beschädigt und wurde nicht gelesen (%2).",
     "The data file \"%1\" is damaged and was not read (%2)."},
    {"KeptAs", "Sie wurde unverändert als \"%1\" aufbewahrt.", "It has been kept unchanged as \"%1\"."},
    {"Restore", "Die Datendatei \"%1\" fehlt, aber \"%2\" enthält einen gespeicherten Stand. Soll er wiederhergestellt werden?",
     "The data file \"%1\" is missing, but \"%2\" holds a saved state. Restore it?"},
    {"SaveFailed", "Die Datendatei konnte nicht gespeichert werden (%1). Die bisherige Datei ist unverändert.",
     "The data file could not be saved (%1). The previous file is unchanged."},
    {"FilesKept", "Diese Dateien bleiben unverändert im Ordner \"%1\" erhalten; kein Speichern ändert sie:",
     "These files are kept unchanged in the folder \"%1\", where no save changes them:"},
    {"KeptRefused", "\"%1\": die nicht gelesene Datendatei", "\"%1\": the data file that was not read"},
    {"KeptBackup", "\"%1\": die letzte Sicherung", "\"%1\": the last backup"},
    {"KeptUnfinished", "\"%1\": ein nicht beendetes Speichern", "\"%1\": a save that did not finish"},
    {"OldKept", "Beim ersten Speichern bleibt die Datei in ihrem jetzigen Stand als \"%1\" erhalten.",
     "When the file is first saved, it is kept as it is now under the name \"%1\"."},
    {"NewerState",
     "\"%1\" enthält einen vollständigen Stand, der nach der Datendatei \"%2\" gespeichert wurde. Soll dieser neuere "
     "Stand geladen werden? \"%2\" bleibt dann als Sicherung \"%3\" erhalten.",
     "\"%1\" holds a complete state saved after the data file \"%2\". Load this newer state? \"%2\" is then kept as "
     "the backup \"%3\"."},
    {"OlderRemoved",
     "Ältere Kopien nicht beendeter Speicherungen wurden entfernt: %1. Nur die neueste vollständige bleibt erhalten.",
     "Older copies of saves that did not finish have been removed: %1. Only the newest complete one is kept."},
    {"Blocked",
     "\"%1\" steht dort, wo die Datendatei beim Speichern zuerst geschrieben wird. Solange es dort steht, kann nicht "
     "gespeichert werden. Bitte entfernen oder umbenennen Sie es.",
     "\"%1\" stands where the data file is first written when it is saved. No save can succeed while it is there. "
     "Please remove or rename it."},
    {"InUse",
     "Die Datendatei \"%1\" wird schon von einem anderen laufenden Korvane bearbeitet. Damit keines die Änderungen des "
     "anderen überschreibt, wird dieses Programm beendet, ohne sie zu öffnen.",
     "The data file \"%1\" is already being worked on by another running Korvane. So that neither overwrites the "
     "other's changes, this program ends without opening it."},
    {"Unreadable",
     "%1. Die Datendatei bleibt unverändert: Korvane wird beendet, damit nichts über sie gespeichert wird. Bitte "
     "starten Sie Korvane erneut, sobald sie wieder gelesen werden kann.",
     "%1. The data file stays unchanged: Korvane ends, so that nothing is saved over it. Please start Korvane again "
     "once it can be read."},
    {"FirstSaveFailed", "Die Datendatei konnte nicht gespeichert werden (%1).",
     "The data file could not be saved (%1)."},
    {"Unreachable",
     "%1. Die Datendatei bleibt unverändert: Korvane wird beendet, ohne etwas umzubenennen oder zu schreiben. Bitte "
     "starten Sie Korvane erneut, sobald sie erreicht werden kann.",
     "%1. The data file stays unchanged: Korvane ends without renaming or writing anything. Please start Korvane "
     "again once it can be reached."},
    {"ForeignLinkAtName",
     "%1. Die Datendatei wird nicht darüber gelesen: Korvane wird beendet, ohne etwas umzubenennen oder zu "
     "schreiben. Bitte starten Sie Korvane dort, wo die Datendatei oder der Verweis auf sie Ihnen oder dem "
     "Administrator gehört.",
     "%1. The data file is not read through it: Korvane ends without renaming or writing anything. Please start "
     "Korvane where the data file, or the link to it, is yours or the administrator's."},
    {"LeftoverUnreadable",
     "%1. Diese Datei kann einen neueren Stand der Datendatei enthalten: Sie bleibt erhalten, und Korvane wird "
     "beendet, ohne etwas umzubenennen oder zu schreiben. Bitte starten Sie Korvane erneut, sobald sie gelesen werden "
     "kann.",
     "%1. This file may hold a newer state of the data file: it is kept, and Korvane ends without renaming or "
     "writing anything. Please start Korvane again once it can be read."},
    {"InUseByUser",
     "Die Datendatei \"%1\" wird schon von einem laufenden Korvane des Benutzers \"%2\" bearbeitet. Damit keines "
     "die Änderungen des anderen überschreibt, wird dieses Programm beendet, ohne sie zu öffnen.",
     "The data file \"%1\" is already being worked on by a running Korvane of the user \"%2\". So that neither "
     "overwrites the other's changes, this program ends without opening it."},
    {"HoldFailed",
     "%1. Ohne diese Sperre könnte ein zweites Korvane gleichzeitig über die Datendatei \"%2\" speichern: Korvane "
     "wird beendet, ohne sie zu öffnen. Bitte starten Sie Korvane erneut, sobald die Sperre gesetzt werden kann.",
     "%1. Without this lock a second Korvane could save over the data file \"%2\" at the same time: Korvane ends "
     "without opening it. Please start Korvane again once the lock can be taken."},
    {"EndsAfterMoving",
     "%1. Korvane wird beendet, ohne weiter etwas umzubenennen oder zu schreiben. Zuvor wurde schon verschoben:%2",
     "%1. Korvane ends without renaming or writing anything more. Before that, the start had already moved:%2"},
    {"MovedTo", "\"%1\" steht jetzt als \"%2\"", "\"%1\" now stands as \"%2\""},
    {"ForeignLinkOnTheWay",
     "%1. Die Datendatei wird nicht darüber gelesen: Korvane wird beendet, ohne etwas umzubenennen oder zu "
     "schreiben. Bitte starten Sie Korvane dort, wo der Weg zur Datendatei Ihnen oder dem Administrator gehört.",
     "%1. The data file is not read through it: Korvane ends without renaming or writing anything. Please start "
     "Korvane where the way to the data file is yours or the administrator's."},
    {"RestoreRefused",
     "%1. Korvane wird beendet, ohne etwas wiederherzustellen. Bitte starten Sie Korvane erneut: Es liest dann die "
     "Datendatei, die jetzt dort steht.",
     "%1. Korvane ends without restoring anything. Please start Korvane again: it then reads the data file that "
     "stands there now."},
    {"HoldLost",
     "ein anderes laufendes Korvane bearbeitet \"%1\" jetzt: Die Sperrdatei \"%2\" dieser Datendatei wurde "
     "entfernt oder ersetzt, während dieses Programm lief. Um Ihre Änderungen zu behalten, speichern Sie erneut, "
     "sobald jenes Korvane beendet ist (hat es \"%1\" unterdessen gespeichert, benennen Sie diese Datei zuvor um "
     "oder verschieben Sie sie in einen anderen Ordner)",
     "another running Korvane works on \"%1\" now: its lock file \"%2\" was removed or replaced while this program "
     "ran. To keep your changes, save again once that Korvane has ended (where it saved \"%1\" meanwhile, first "
     "rename that file or move it to another folder)"},
    {"HoldLostToUser",
     "ein laufendes Korvane des Benutzers \"%3\" bearbeitet \"%1\" jetzt: Die Sperrdatei \"%2\" dieser "
     "Datendatei wurde entfernt oder ersetzt, während dieses Programm lief. Um Ihre Änderungen zu behalten, "
     "speichern Sie erneut, sobald \"%3\" jenes Korvane beendet hat (hat es \"%1\" unterdessen gespeichert, "
     "benennen Sie diese Datei zuvor um oder verschieben Sie sie in einen anderen Ordner, oder bitten Sie \"%3\" "
     "darum)",
     "a running Korvane of the user \"%3\" works on \"%1\" now: its lock file \"%2\" was removed or replaced while "
     "this program ran. To keep your changes, save again once \"%3\" has ended that Korvane (where it saved \"%1\" "
     "meanwhile, first rename that file or move it to another folder, or ask \"%3\" to)"},
    {"ChangedWhileUnlocked",
     "\"%1\" wurde durch eine andere Datei ersetzt, während ihre Sperrdatei \"%2\" fehlte, und über diese Datei "
     "wurde nichts gespeichert. Um Ihre Änderungen zu behalten, benennen Sie die Datei, die jetzt unter \"%1\" "
     "steht, um oder verschieben Sie sie in einen anderen Ordner, und speichern Sie dann erneut",
     "\"%1\" was replaced by another file while its lock file \"%2\" was gone, and nothing was saved over that "
     "file. To keep your changes, rename the file that stands at \"%1\" now or move it to another folder, then "
     "save again"},
    {"BackupUnreadable",
     "%1. Diese Datei enthält die letzte Sicherung der Datendatei: Sie bleibt erhalten, und Korvane wird beendet, ohne "
     "etwas umzubenennen oder zu schreiben. Bitte starten Sie Korvane erneut, sobald sie gelesen werden kann.",
     "%1. This file holds the last backup of the data file: it is kept, and Korvane ends without renaming or writing "
     "anything. Please start Korvane again once it can be read."},
    {"KeptDeclined", "\"%1\": der neuere Stand, der nicht geladen wurde", "\"%1\": the newer state that was not loaded"},
    {"LockFileLeft", "Die Sperrdatei \"%1\", die dieser Start angelegt hat, bleibt bestehen.",
     "The lock file \"%1\" that this start made is left in place."},
    {"HeldElsewhere",
     "ein anderes laufendes Korvane bearbeitet \"%1\" jetzt. Um Ihre Änderungen zu behalten, speichern Sie erneut, "
     "sobald jenes Korvane beendet ist (hat es \"%1\" unterdessen gespeichert, benennen Sie diese Datei zuvor um "
     "oder verschieben Sie sie in einen anderen Ordner)",
     "another running Korvane works on \"%1\" now. To keep your changes, save again once that Korvane has ended "
     "(where it saved \"%1\" meanwhile, first rename that file or move it to another folder)"},
    {"HeldElsewhereByUser",
     "ein laufendes Korvane des Benutzers \"%3\" bearbeitet \"%1\" jetzt. Um Ihre Änderungen zu behalten, "
     "speichern Sie erneut, sobald \"%3\" jenes Korvane beendet hat (hat es \"%1\" unterdessen gespeichert, "
     "benennen Sie diese Datei zuvor um oder verschieben Sie sie in einen anderen Ordner, oder bitten Sie \"%3\" "
     "darum)",
     "a running Korvane of the user \"%3\" works on \"%1\" now. To keep your changes, save again once \"%3\" has "
     "ended that Korvane (where it saved \"%1\" meanwhile, first rename that file or move it to another folder, or "
     "ask \"%3\" to)"},
    {"ChangedMeanwhile",
     "\"%1\" wurde durch eine andere Datei ersetzt, nachdem dieses Programm sie gelesen hat, und über diese Datei "
     "wurde nichts gespeichert. Um Ihre Änderungen zu behalten, benennen Sie die Datei, die jetzt unter \"%1\" "
     "steht, um oder verschieben Sie sie in einen anderen Ordner, und speichern Sie dann erneut",
     "\"%1\" was replaced by another file after this program read it, and nothing was saved over that file. To "
     "keep your changes, rename the file that stands at \"%1\" now or move it to another folder, then save again"},
    {"DamagedOnlyRead",
     "%1 Sie bleibt, wie sie ist: Korvane darf sie hier nur lesen, kann sie also weder beiseitelegen noch die "
     "Sicherung wiederherstellen und wird beendet. Ein Korvane, das jemand startet, der die Datendatei schreiben darf, "
     "erledigt das.",
     "%1 It stays as it is: Korvane may only read it here, so it can neither set it aside nor restore the backup, and "
     "ends. Korvane started by someone who may write the data file does that."},
    {"ChangedWhileUnlockedByUser",
     "\"%1\" wurde durch eine Datei des Benutzers \"%3\" ersetzt, während ihre Sperrdatei \"%2\" fehlte, und "
     "über diese Datei wurde nichts gespeichert. Um Ihre Änderungen zu behalten, benennen Sie diese Datei um oder "
     "verschieben Sie sie in einen anderen Ordner (oder bitten Sie \"%3\" darum), und speichern Sie dann erneut",
     "\"%1\" was replaced by a file of the user \"%3\" while its lock file \"%2\" was gone, and nothing was "
     "saved over that file. To keep your changes, rename that file or move it to another folder (or ask \"%3\" "
     "to), then save again"},
    {"ChangedMeanwhileByUser",
     "\"%1\" wurde durch eine Datei des Benutzers \"%3\" ersetzt, nachdem dieses Programm sie gelesen hat, und "
     "über diese Datei wurde nichts gespeichert. Um Ihre Änderungen zu behalten, benennen Sie diese Datei um oder "
     "verschieben Sie sie in einen anderen Ordner (oder bitten Sie \"%3\" darum), und speichern Sie dann erneut",
     "\"%1\" was replaced by a file of the user \"%3\" after this program read it, and nothing was saved over "
     "that file. To keep your changes, rename that file or move it to another folder (or ask \"%3\" to), then "
     "save again"},
    {"DamagedLockFileInTheWay",
     "%1 Die Datendatei \"%3\" bleibt, wie sie ist, und Korvane wird beendet: Ohne sie zu halten, kann es sie weder "
     "beiseitelegen noch die Sicherung wiederherstellen. %2",
     "%1 The data file \"%3\" stays as it is, and Korvane ends: without holding it, Korvane can neither set it aside "
     "nor restore the backup. %2"},
    {"NotRestored",
     "%1. Der gespeicherte Stand in \"%2\" konnte nicht als Datendatei \"%3\" eingesetzt werden. Davon ging nichts "
     "verloren: Er steht als \"%4\" und wird beim nächsten Start wieder angeboten",
     "%1. The saved state in \"%2\" could not be put in place as the data file \"%3\". Nothing of it was lost: it "
     "stands as \"%4\", and the next start offers it again"},
    {"RestoreFailed",
     "%1. Korvane wird beendet, ohne weiter etwas umzubenennen oder zu schreiben. Bitte starten Sie Korvane erneut.",
     "%1. Korvane ends without renaming or writing anything more. Please start Korvane again."},
    {"NotRestoredNotKept",
     "%1. Der gespeicherte Stand in \"%2\" konnte weder als Datendatei \"%3\" eingesetzt noch daneben aufbewahrt "
     "werden: Er ist jetzt geladen, steht aber in keiner Datei. Bitte speichern Sie, um ihn zu behalten.",
     "%1. The saved state in \"%2\" could neither be put in place as the data file \"%3\" nor kept beside it: it "
     "is loaded now, but stands in no file. Please save to keep it."},
    {"StartWhileTakingOver",
     "Ein anderer Start von Korvane übernimmt gerade die Sperrdatei \"%2\" der Datendatei \"%1\": Korvane wird "
     "beendet, ohne sie zu öffnen. Bitte starten Sie Korvane gleich noch einmal.",
     "Another start of Korvane is taking over the lock file \"%2\" of the data file \"%1\" right now: Korvane ends "
     "without opening it. Please start Korvane again in a moment."},
    {"SaveWhileTakingOver",
     "ein anderer Start von Korvane übernimmt gerade die Sperrdatei \"%2\" von \"%1\", deshalb wurde nichts "
     "gespeichert. Bitte speichern Sie gleich noch einmal",
     "another start of Korvane is taking over the lock file \"%2\" of \"%1\" right now, so nothing was saved. "
     "Please save again in a moment"},
};

// MasterData (2)
constexpr CatalogueMessage kMasterData[] = {
    {"ControlCharacters", "Namen dürfen keine Steuerzeichen wie Tabulatoren oder Zeilenumbrüche enthalten.",
     "Names may not contain control characters such as tabs or line breaks."},
    {"NotInCodePage",
     "Dieses Zeichen kann nicht gespeichert werden: Namen und Texte können nur Zeichen des Zeichensatzes "
     "Windows-1252 enthalten.",
     "This character cannot be stored: names and texts can only hold characters of the Windows-1252 character "
     "set."},
};

// Session (6)
constexpr CatalogueMessage kSession[] = {
    {"DatabaseError", "Die Runden konnten nicht in die Datenbank geschrieben werden (%1). Die übrigen Ergebnisse der Sitzung wurden gespeichert.",
     "The laps could not be written to the database (%1). The session's other results have been stored."},
    {"LapTablesFull", "Es werden bereits zehn Rundentabellen angezeigt, daher wurden für diese Sitzung keine hinzugefügt. Schließen Sie Rundentabellen in der Rundentabellen-Ansicht, um neue zu sehen.",
     "Ten lap tables are already on display, so none were added for this session. Close lap tables in the lap-table viewer to see new ones."},
    {"ClubRaceTooManyParticipants", "Zu viele Teilnehmer: höchstens 80 können teilnehmen.", "Too many participants: at most 80 can take part."},
    {"ClubRaceDuration", "Die Dauer muss eine ganze Zahl von 1 bis 15000 sein.", "The duration must be a whole number from 1 to 15000."},
    {"BoxLineLost", "Die Verbindung zur Rundenzählbox an COM%1 ist abgerissen. Runden dieser Box werden nicht mehr gezählt; die Sitzung läuft mit dem Bisherigen weiter.", "The line to the lap-counting box on COM%1 went away. Laps from this box are no longer counted; the session goes on with what it has."},
    {"TableTooShort", "Die Runden konnten nicht in die Datenbank geschrieben werden: Die Tabelle %1 hat %2 Spalten, der Export schreibt in die Spalten 1 bis %3. Die übrigen Ergebnisse der Sitzung wurden gespeichert.",
     "The laps could not be written to the database: the table %1 has %2 columns; the export writes to columns 1 to %3. The session's other results have been stored."},
};

// TrackLibrary (2)
constexpr CatalogueMessage kTrackLibrary[] = {
    {"ImportNeedsSystem", "Für diesen Import wird mindestens ein Bahnsystem benötigt.",
     "This import needs at least one track system."},
    {"NoFileName", "Aus \"%1\" lässt sich kein Dateiname bilden; dafür wurde nichts gespeichert.",
     "\"%1\" gives no file name; nothing was saved for it."},
};

// Pictures (2)
constexpr CatalogueMessage kPictures[] = {
    {"TooLarge", "Das Bild \"%1\" hat %2 x %3 Bildpunkte, mehr als ein Bild haben darf (8192 x 8192). Es wird nicht verwendet.",
     "The picture \"%1\" has %2 x %3 pixels, more than a picture may have (8192 x 8192). It is not used."},
    {"NotReadable", "Das Bild \"%1\" ist kein lesbares JPEG-Bild. Es wird nicht verwendet.",
     "The picture \"%1\" is no readable JPEG picture. It is not used."},
};

// Planner (1)
constexpr CatalogueMessage kPlanner[] = {
    {"NoBetterBalance", "Kein Paar von Überleitungen macht die Spurlängen gleicher. Die Strecke bleibt, wie sie ist.",
     "No pair of changeovers makes the lane lengths more equal. The layout stays as it is."},
};

// Files (50)
constexpr CatalogueMessage kFiles[] = {
    {"WriteProtected", "\"%1\" ist schreibgeschützt und wurde nicht ersetzt",
     "\"%1\" is write-protected and was not replaced"},
    {"BeingSaved", "\"%1\" wird gerade von einem anderen Programm gespeichert und wurde nicht ersetzt",
     "\"%1\" is being saved by another program and was not replaced"},
    {"NoFolder", "Den Ordner für \"%1\" gibt es nicht; die Datei wurde nicht geschrieben",
     "The folder for \"%1\" does not exist; the file was not written"},
    {"NoPermission", "Für \"%1\" fehlt die Berechtigung zum Schreiben in diesem Ordner; die Datei wurde nicht geschrieben",
     "There is no permission to write \"%1\" in this folder; the file was not written"},
    {"DiskFull", "Auf dem Datenträger ist kein Platz mehr für \"%1\"; die Datei wurde nicht geschrieben",
     "There is no room left on the disk for \"%1\"; the file was not written"},
    {"ReadOnlyDisk", "\"%1\" liegt auf einem schreibgeschützten Datenträger und wurde nicht geschrieben",
     "\"%1\" is on a write-protected disk and was not written"},
    {"CannotWrite", "\"%1\" konnte nicht geschrieben werden", "\"%1\" could not be written"},
    {"TemporaryBlocked",
     "\"%1\" konnte nicht geschrieben werden: \"%2\" steht dort, wo die Datei zuerst geschrieben wird, und lässt sich "
     "nicht entfernen",
     "\"%1\" could not be written: \"%2\" stands where the file is first written and cannot be removed"},
    {"SourceGone", "\"%2\" ist nicht mehr vorhanden; \"%1\" wurde nicht geschrieben",
     "\"%2\" is no longer there; \"%1\" was not written"},
    {"NoFolderVia",
     "Den Ordner \"%2\", auf den \"%1\" verweist, gibt es nicht; die Datei wurde nicht geschrieben",
     "The folder \"%2\" that \"%1\" leads to does not exist; the file was not written"},
    {"NoPermissionVia",
     "Im Ordner \"%2\", auf den \"%1\" verweist, fehlt die Berechtigung zum Schreiben; die Datei wurde nicht "
     "geschrieben",
     "There is no permission to write in the folder \"%2\" that \"%1\" leads to; the file was not written"},
    {"FileTooLarge", "\"%1\" wäre größer, als eine Datei hier geschrieben werden darf; die Datei wurde nicht geschrieben",
     "\"%1\" would be larger than a file may be written here; the file was not written"},
    {"NotFound", "\"%1\" ist nicht vorhanden", "\"%1\" does not exist"},
    {"NoReadPermission", "Für \"%1\" fehlt die Berechtigung zum Lesen", "There is no permission to read \"%1\""},
    {"CannotRead", "\"%1\" konnte nicht gelesen werden", "\"%1\" could not be read"},
    {"NotAFile", "\"%1\" ist keine Datei, die gelesen werden kann", "\"%1\" is not a file that can be read"},
    {"LinkNotFollowed",
     "Der Weg zu \"%1\" führt über \"%2\", einen Verweis des Benutzers \"%3\", dem nicht gefolgt wird",
     "The way to \"%1\" leads through \"%2\", a link of the user \"%3\", which is not followed"},
    {"TakenAway",
     "\"%1\" konnte nicht geschrieben werden: Ein anderes Programm hat die Datei \"%2\", in die zuerst geschrieben "
     "wird, immer wieder weggenommen oder ersetzt",
     "\"%1\" could not be written: another program kept taking away or replacing \"%2\", the file it is first "
     "written to"},
    {"NoEntry", "\"%1\" ist nicht erreichbar: Für den Ordner \"%2\" fehlt die Berechtigung zum Betreten",
     "\"%1\" cannot be reached: there is no permission to enter the folder \"%2\""},
    {"NoFolderOnTheWay", "\"%1\" ist nicht erreichbar: \"%2\" auf dem Weg dorthin ist kein vorhandener Ordner",
     "\"%1\" cannot be reached: \"%2\" on the way to it is no folder that exists"},
    {"TooManyLinks", "\"%1\" ist nicht erreichbar: Der Weg dorthin führt bei \"%2\" über zu viele Verweise",
     "\"%1\" cannot be reached: at \"%2\" the way to it leads through too many links"},
    {"CannotLookAt",
     "\"%1\" ist nicht erreichbar: \"%2\" ließ sich nicht ansehen (ein Lesefehler des Datenträgers oder des Netzes)",
     "\"%1\" cannot be reached: \"%2\" could not be looked at (a read error of the disk or the network)"},
    {"ForeignLink", "\"%1\" ist ein Verweis des Benutzers \"%2\", dem nicht gefolgt wird",
     "\"%1\" is a link of the user \"%2\", which is not followed"},
    {"MadeMeanwhile", "\"%1\" wurde nicht geschrieben: Ein anderes Programm hat unterdessen eine Datei dieses Namens angelegt",
     "\"%1\" was not written: another program made a file of that name meanwhile"},
    {"NoLocks",
     "\"%1\" lässt sich nicht sperren: Der Datenträger oder die Netzfreigabe, auf der die Datei liegt, kennt keine "
     "Sperren",
     "\"%1\" cannot be locked: the disk or network share it is on gives no locks"},
    {"LockNeedsWrite",
     "\"%1\" lässt sich nicht sperren: Die Netzfreigabe sperrt nur Dateien, die geschrieben werden dürfen, und für "
     "diese fehlt die Berechtigung zum Schreiben",
     "\"%1\" cannot be locked: the network share locks only files that may be written, and there is no permission "
     "to write this one"},
    {"CannotLock", "\"%1\" ließ sich nicht sperren (ein Fehler des Datenträgers oder des Netzes)",
     "\"%1\" could not be locked (an error of the disk or the network)"},
    {"LockNotAFile", "\"%1\" steht dort, wo die Sperre der Datendatei gesetzt wird, und ist keine Datei",
     "\"%1\" stands where the data file's lock is taken, and is no file"},
    {"NameLost",
     "\"%1\" konnte nicht geschrieben werden: Ein anderes Programm hat die Datei, in die zuerst geschrieben wird, "
     "immer wieder ersetzt. Unter \"%1\" steht jetzt nicht Ihre Datei; Ihr vorheriger Stand ist \"%2\"",
     "\"%1\" could not be written: another program kept replacing the file it is first written to. What stands at "
     "\"%1\" now is not your file; your previous state is \"%2\""},
    {"LookNoMemory",
     "\"%1\" ist nicht erreichbar: Zum Ansehen von \"%2\" war nicht genug Arbeitsspeicher frei",
     "\"%1\" cannot be reached: there was not enough memory free to look at \"%2\""},
    {"NameTooLong", "\"%1\" ist nicht erreichbar: Der Name \"%2\" ist zu lang",
     "\"%1\" cannot be reached: the name \"%2\" is too long"},
    {"LockNoPermission",
     "\"%1\" lässt sich nicht öffnen: Die Sperre der Datendatei dürfen nur die nehmen, die die Datendatei öffnen "
     "dürfen",
     "\"%1\" cannot be opened: only those who may open the data file may take its lock"},
    {"LockFileOfUser",
     "Die Sperrdatei \"%1\" gehört dem Benutzer \"%2\" und ist für Sie gesperrt; kein Korvane hält sie. Solange "
     "sie dort steht, kann Korvane die Datendatei nicht halten; die Datendatei wird deshalb nur gelesen, und nichts "
     "wird über sie gespeichert. \"%2\" oder der Besitzer des Ordners kann die Sperrdatei entfernen",
     "The lock file \"%1\" belongs to the user \"%2\" and is closed to you; no Korvane holds it. While it stands "
     "there, Korvane can't hold the data file, so the data file is only read, and nothing is saved over it. \"%2\" "
     "or the owner of the folder can remove the lock file"},
    {"NameUntold",
     "\"%1\" konnte nicht geschrieben werden, und was jetzt unter \"%1\" steht, ließ sich nicht ansehen (ein Fehler "
     "des Datenträgers oder des Netzes); Ihr vorheriger Stand ist \"%2\"",
     "\"%1\" could not be written, and what stands at \"%1\" now could not be looked at (an error of the disk or the "
     "network); your previous state is \"%2\""},
    {"NameEmpty",
     "\"%1\" konnte nicht geschrieben werden: Ein anderes Programm hat die Dateien weggenommen, über die geschrieben "
     "wird, und unter \"%1\" steht jetzt nichts; Ihr vorheriger Stand ist \"%2\"",
     "\"%1\" could not be written: another program took away the files it is written through, and nothing stands at "
     "\"%1\" now; your previous state is \"%2\""},
    {"NewStands",
     "\"%1\" konnte nicht wie vorgesehen geschrieben werden: Ein anderes Programm hat die Dateien, über die geschrieben "
     "wird, immer wieder ersetzt. Unter \"%1\" steht jetzt trotzdem der neue Stand; Ihr vorheriger Stand ist \"%2\"",
     "\"%1\" could not be written as it should: another program kept replacing the files it is written through. "
     "What stands at \"%1\" now is the new state all the same; your previous state is \"%2\""},
    {"WriteIOError", "\"%1\" konnte nicht geschrieben werden (ein Fehler des Datenträgers oder des Netzes)",
     "\"%1\" could not be written (an error of the disk or the network)"},
    {"ReadIOError", "\"%1\" konnte nicht gelesen werden (ein Fehler des Datenträgers oder des Netzes)",
     "\"%1\" could not be read (an error of the disk or the network)"},
    {"ReplacedSinceRead",
     "\"%1\" wurde durch eine andere Datei ersetzt, nachdem Korvane sie gelesen hat, und über diese Datei wurde nichts "
     "gespeichert. Um Ihre Änderungen zu behalten, benennen Sie die Datei, die jetzt unter \"%1\" steht, um oder "
     "verschieben Sie sie in einen anderen Ordner, und speichern Sie dann erneut",
     "\"%1\" was replaced by another file after Korvane read it, and nothing was saved over that file. To keep your "
     "changes, rename the file that stands at \"%1\" now or move it to another folder, then save again"},
    {"ReplacedSinceReadByUser",
     "\"%1\" wurde durch eine Datei des Benutzers \"%2\" ersetzt, nachdem Korvane sie gelesen hat, und über diese "
     "Datei wurde nichts gespeichert. Um Ihre Änderungen zu behalten, benennen Sie diese Datei um oder verschieben Sie "
     "sie in einen anderen Ordner (oder bitten Sie \"%2\" darum), und speichern Sie dann erneut",
     "\"%1\" was replaced by a file of the user \"%2\" after Korvane read it, and nothing was saved over that file. "
     "To keep your changes, rename that file or move it to another folder (or ask \"%2\" to), then save again"},
    {"OnlyReadable",
     "\"%1\" dürfen Sie nur lesen, nicht schreiben: Korvane hat sie zum Lesen geöffnet, und nichts wird über sie "
     "gespeichert. Um Ihre Änderungen zu speichern, machen Sie die Datei schreibbar (oder bitten ihren Besitzer "
     "darum) und speichern dann erneut, oder kopieren Sie sie in einen Ordner, in dem Sie schreiben dürfen, und "
     "starten Korvane in diesem Ordner",
     "You may only read \"%1\", not write it: Korvane opened it to read, and nothing is saved over it. To save your "
     "changes, make the file writable (or ask its owner to), then save again; or copy it into a folder you may "
     "write and start Korvane in that folder"},
    {"HolderUntold",
     "Die Sperrdatei \"%1\" ist für Sie gesperrt, und ob ein Korvane sie hält, lässt sich hier nicht feststellen "
     "(/proc ist nicht eingehängt); deshalb wird sie nicht ersetzt",
     "The lock file \"%1\" is closed to you, and whether a Korvane holds it can't be told here (/proc is not "
     "mounted), so it is not replaced"},
    {"FolderOnlyRead",
     "Im Ordner von \"%1\" dürfen Sie nicht schreiben: Korvane hat die Datendatei zum Lesen geöffnet, und nichts "
     "wird über sie gespeichert. Um Ihre Änderungen zu speichern, bitten Sie den Besitzer des Ordners, Sie darin "
     "schreiben zu lassen, und speichern dann erneut, oder kopieren Sie die Datendatei in einen Ordner, in dem Sie "
     "schreiben dürfen, und starten Korvane in diesem Ordner",
     "You may not write in the folder of \"%1\": Korvane opened the data file to read, and nothing is saved over "
     "it. To save your changes, ask the folder's owner to let you write in it, then save again; or copy the data "
     "file into a folder you may write and start Korvane in that folder"},
    {"DiskOnlyRead",
     "\"%1\" liegt auf einem schreibgeschützten Datenträger: Korvane hat sie zum Lesen geöffnet, und nichts wird "
     "über sie gespeichert. Um Ihre Änderungen zu speichern, kopieren Sie sie auf einen Datenträger, der "
     "beschrieben werden kann, und starten Korvane im Ordner, in den Sie sie kopiert haben",
     "\"%1\" is on a write-protected disk: Korvane opened it to read, and nothing is saved over it. To save your "
     "changes, copy it onto a disk that can be written and start Korvane in the folder you copied it to"},
    {"OthersInStickyFolder",
     "\"%1\" gehört dem Benutzer \"%2\" und liegt in einem Ordner, in dem nur der Besitzer einer Datei oder des "
     "Ordners sie ersetzen darf (Sticky-Bit); Korvane speichert deshalb nicht darüber. Um Ihre Änderungen zu "
     "behalten, bitten Sie \"%2\" oder den Besitzer des Ordners, Ihnen die Datei zu überlassen, und speichern Sie "
     "dann erneut",
     "\"%1\" belongs to the user \"%2\" and is in a folder where only a file's owner or the folder's owner may "
     "replace it (its sticky bit), so Korvane does not save over it. To keep your changes, ask \"%2\" or the "
     "folder's owner to hand the file over to you, then save again"},
    {"ReplacedSetAside",
     "\"%1\" wurde durch eine andere Datei ersetzt, nachdem Korvane sie gelesen hat, und über diese Datei wurde "
     "nichts gespeichert; eine weitere Datei, die ein anderes Programm während des Speicherns dorthin gelegt hat, "
     "steht jetzt als \"%2\" daneben. Um Ihre Änderungen zu behalten, benennen Sie die Datei, die jetzt unter "
     "\"%1\" steht, um oder verschieben Sie sie in einen anderen Ordner, und speichern Sie dann erneut",
     "\"%1\" was replaced by another file after Korvane read it, and nothing was saved over that file; another "
     "file that another program put there during the save now stands beside it as \"%2\". To keep your changes, "
     "rename the file that stands at \"%1\" now or move it to another folder, then save again"},
    {"ReplacedSetAsideByUser",
     "\"%1\" wurde durch eine Datei des Benutzers \"%2\" ersetzt, nachdem Korvane sie gelesen hat, und über "
     "diese Datei wurde nichts gespeichert; eine weitere Datei, die während des Speicherns dorthin gelegt wurde, "
     "steht jetzt als \"%3\" daneben. Um Ihre Änderungen zu behalten, benennen Sie die Datei unter \"%1\" um "
     "oder verschieben Sie sie in einen anderen Ordner (oder bitten Sie \"%2\" darum), und speichern Sie dann "
     "erneut",
     "\"%1\" was replaced by a file of the user \"%2\" after Korvane read it, and nothing was saved over that "
     "file; another file that was put there during the save now stands beside it as \"%3\". To keep your "
     "changes, rename the file at \"%1\" or move it to another folder (or ask \"%2\" to), then save again"},
    {"FolderTakenAway",
     "\"%1\" konnte nicht geschrieben werden: Ein anderes Programm hat den eigenen Ordner \"%2\", in den Korvane "
     "zuerst schreibt, immer wieder weggenommen",
     "\"%1\" could not be written: another program kept taking away \"%2\", the folder of your own that Korvane "
     "first writes it in"},
    {"LockFileInTheWay",
     "Die Sperrdatei \"%1\" gehört dem Benutzer \"%2\" und ist für Sie gesperrt; kein Korvane hält sie. \"%2\" "
     "oder der Besitzer des Ordners kann sie entfernen; starten Sie Korvane danach erneut",
     "The lock file \"%1\" belongs to the user \"%2\" and is closed to you; no Korvane holds it. \"%2\" or the "
     "owner of the folder can remove it; then start Korvane again"},
    {"OthersInStickyFolderOnlyRead",
     "\"%1\" gehört dem Benutzer \"%2\" und liegt in einem Ordner, in dem nur der Besitzer einer Datei oder des "
     "Ordners sie ersetzen darf (Sticky-Bit); Sie dürfen sie dort also nur lesen: Korvane hat sie zum Lesen "
     "geöffnet, und nichts wird über sie gespeichert. Um Ihre Änderungen zu speichern, bitten Sie \"%2\" oder den "
     "Besitzer des Ordners, Ihnen die Datei zu überlassen, und speichern dann erneut, oder kopieren Sie sie in einen "
     "Ordner, in dem Sie schreiben dürfen, und starten Korvane in diesem Ordner",
     "\"%1\" belongs to the user \"%2\" and is in a folder where only a file's owner or the folder's owner may "
     "replace it (its sticky bit), so you may only read it there: Korvane opened it to read, and nothing is saved "
     "over it. To save your changes, ask \"%2\" or the folder's owner to hand the file over to you, then save "
     "again; or copy it into a folder you may write and start Korvane in that folder"},
};

// The order here gives the group indexes: "InfoDlg" is group 0 and "ChampionshipResultDlg" group
// 1. The reader skips file groups past the TGMA's group count, so a file exported before groups
// were appended simply leaves the newer groups untranslated. A group inserted anywhere but the end
// shifts every later group for such files.
constexpr CatalogueGroup kGroups[] = {
    {"InfoDlg", kInfoDlg},
    {"ChampionshipResultDlg", kChampionshipResultDlg},
    {"ChampionshipsDlg", kChampionshipsDlg},
    {"DeleteEventsDlg", kDeleteEventsDlg},
    {"DeleteFastLapsDlg", kDeleteFastLapsDlg},
    {"EditTrackDlg", kEditTrackDlg},
    {"FastLapsDlg", kFastLapsDlg},
    {"GenericReportDlg", kGenericReportDlg},
    {"LapTableAddDlg", kLapTableAddDlg},
    {"LapTableDlg", kLapTableDlg},
    {"LapTableInfoDlg", kLapTableInfoDlg},
    {"LapTableSaveDlg", kLapTableSaveDlg},
    {"ListView", kListView},
    {"Main", kMain},
    {"ManageCarsDlg", kManageCarsDlg},
    {"ManageCarTypesDlg", kManageCarTypesDlg},
    {"ManageControllersDlg", kManageControllersDlg},
    {"ManageGearsDlg", kManageGearsDlg},
    {"ManageGlobalsDlg", kManageGlobalsDlg},
    {"ManageGlobalStylesDlg", kManageGlobalStylesDlg},
    {"ManageMagnetsDlg", kManageMagnetsDlg},
    {"ManagePartsDlg", kManagePartsDlg},
    {"ManageSectionsDlg", kManageSectionsDlg},
    {"ManageTEStylesDlg", kManageTEStylesDlg},
    {"ManageTimingDlg", kManageTimingDlg},
    {"ManageTrackSystemsDlg", kManageTrackSystemsDlg},
    {"ManageTyresDlg", kManageTyresDlg},
    {"ManageVoltagesDlg", kManageVoltagesDlg},
    {"ManageWeightsDlg", kManageWeightsDlg},
    {"PartListDialog", kPartListDialog},
    {"PrintSetupDialog", kPrintSetupDialog},
    {"ProEdDialog", kProEdDialog},
    {"RenameTrackDlg", kRenameTrackDlg},
    {"SaveFastlapsDialog", kSaveFastlapsDialog},
    {"SaveTrackLibBatchDialog", kSaveTrackLibBatchDialog},
    {"ExportTrackJPGDialog", kExportTrackJPGDialog},
    {"StyleDialog", kStyleDialog},
    {"TimingClubRaceFractionDialog", kTimingClubRaceFractionDialog},
    {"TimingClubRaceResultDialog", kTimingClubRaceResultDialog},
    {"TimingClubRaceSetupDialog", kTimingClubRaceSetupDialog},
    {"GreenLightSetupDialog", kGreenLightSetupDialog},
    {"JumpStartSetupDialog", kJumpStartSetupDialog},
    {"TimingKORaceResultDlg", kTimingKORaceResultDlg},
    {"TimingKORaceDlg", kTimingKORaceDlg},
    {"TimingLaneConfigDialog", kTimingLaneConfigDialog},
    {"LightSetupDialog", kLightSetupDialog},
    {"TimingLightTestDialog", kTimingLightTestDialog},
    {"TimingRCSetupDlg", kTimingRCSetupDlg},
    {"TimingResultViewerDlg", kTimingResultViewerDlg},
    {"TimingRNDSetupDlg", kTimingRNDSetupDlg},
    {"TimingSessionDialog", kTimingSessionDialog},
    {"TimingSimpleRaceDlg", kTimingSimpleRaceDlg},
    {"TimingSoundDlg", kTimingSoundDlg},
    {"TimingWindowLayoutSetupDialog", kTimingWindowLayoutSetupDialog},
    {"Cars", kCars},
    {"GenericReport", kGenericReport},
    {"Sections", kSections},
    {"KVGlobals", kKVGlobals},
    {"TEStyles", kTEStyles},
    {"TimingEventFunctions", kTimingEventFunctions},
    {"TimingEvents", kTimingEvents},
    {"TLEditFunctions", kTLEditFunctions},
    {"Tracks", kTracks},
    {"GlobalMessageDialog", kGlobalMessageDialog},
    {"TimingSession", kTimingSession},
    {"TimingInputSetupCheckDlg", kTimingInputSetupCheckDlg},
    {"TimingInputSetupDlg", kTimingInputSetupDlg},
    {"TimingOutputSignalConfigDlg", kTimingOutputSignalConfigDlg},
    {"FastLapsChangeDialog", kFastLapsChangeDialog},
    {"TimingWindowResultLayoutSetupDialog", kTimingWindowResultLayoutSetupDialog},
    {"TimingLapTimeEditDialog", kTimingLapTimeEditDialog},
    {"TEAddPowerAutoDialog", kTEAddPowerAutoDialog},
    {"TrackSystemMergeDlg", kTrackSystemMergeDlg},
    {"SetupFloorplanEditDialog", kSetupFloorplanEditDialog},
    {"ManageCategoriesDialog", kManageCategoriesDialog},
    {"SectionCountDialog", kSectionCountDialog},
    {"FloorplanLoadDialog", kFloorplanLoadDialog},
    {"MainFunctionDialog", kMainFunctionDialog},
    {"BasicDataUsageDialog", kBasicDataUsageDialog},
    {"kvWizards", kKvWizards},
    {"ReportPrinting", kReportPrinting},
    {"About", kAbout},
    {"Help", kHelp},
    {"DatFile", kDatFile},
    {"MasterData", kMasterData},
    {"Session", kSession},
    {"TrackLibrary", kTrackLibrary},
    {"Pictures", kPictures},
    {"Planner", kPlanner},
    {"Files", kFiles},
};

} // namespace

// Nothing here checks for languages or groups already in the TGMA. A second call on the same TGMA
// makes every AddLanguage, AddMessageGroup and AddMessage call again.
void BuildBuiltInCatalogue(TGMA& gma)
{
    // 7 and 9 are the ids kLanguageIdTable lists for German and English, and they become the id
    // line of these languages' exported files. ExportLanguageFile names each file after the
    // language's name.
    gma.AddLanguage("Deutsch", 7);   // index kGerman
    gma.AddLanguage("English", 9);   // index kEnglish
    for (const CatalogueGroup& group : kGroups) {
        // The index AddMessageGroup returns is the one used for the messages, not the loop
        // position.
        const int groupIndex = gma.AddMessageGroup(group.name);
        for (const CatalogueMessage& message : group.messages) {
            // Each row is added once, duplicate keys included, so message indexes follow the row
            // order one to one.
            const int messageIndex = gma.AddMessage(groupIndex, message.key);
            // Every message gets both texts, so neither built-in language has a message without
            // its own text.
            gma.TranslateMessage(kGerman, groupIndex, messageIndex, message.german);
            gma.TranslateMessage(kEnglish, groupIndex, messageIndex, message.english);
        }
    }
}

} // namespace kv
