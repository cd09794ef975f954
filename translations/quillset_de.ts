<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Cli</name>
    <message>
        <source>--ask-password needs a terminal</source>
        <translation>--ask-password braucht ein Terminal</translation>
    </message>
    <message>
        <source>: no SourceFile column</source>
        <translation>: keine Spalte SourceFile</translation>
    </message>
    <message>
        <source>quillset-cli: columns ignored: </source>
        <translation>quillset-cli: ignorierte Spalten: </translation>
    </message>
    <message>
        <source>%1: row %2 has no SourceFile</source>
        <translation>%1: Zeile %2 hat keine SourceFile</translation>
    </message>
    <message>
        <source>%1 changed, %2 not changed
</source>
        <translation>%1 geändert, %2 nicht geändert
</translation>
    </message>
    <message>
        <source>%1 changed, %2 with nothing to change, %3 not changed
</source>
        <translation>%1 geändert, bei %2 nichts zu ändern, %3 nicht geändert
</translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <source>Usage: quillset-cli COMMAND [OPTIONS] ...
Changes the document-information fields of many PDF files, as Quillset&apos;s window does.

Commands:
  show FILE...                     print each file&apos;s fields as stored
  change [FIELDS] FILE|FOLDER|-... change the fields of files, folders, listed paths
  export FILE|FOLDER|-...          print the fields as CSV (ExifTool&apos;s column names)
  import SHEET.csv                 change each row&apos;s SourceFile as the sheet says

quillset-cli COMMAND --help describes a command; --version prints the version.
</source>
        <translation>Aufruf: quillset-cli COMMAND [OPTIONS] ...
Ändert die Dokumentinformationsfelder vieler PDF-Dateien, wie es das Fenster von Quillset tut.

Befehle:
  show FILE...                     gibt die Felder jeder Datei aus, wie sie gespeichert sind
  change [FIELDS] FILE|FOLDER|-... ändert die Felder von Dateien, Ordnern, aufgelisteten Pfaden
  export FILE|FOLDER|-...          gibt die Felder als CSV aus (Spaltennamen von ExifTool)
  import SHEET.csv                 ändert die SourceFile jeder Zeile, wie die Tabelle es sagt

quillset-cli COMMAND --help beschreibt einen Befehl; --version gibt die Version aus.
</translation>
    </message>
    <message>
        <source>Prints each file&apos;s eight fields as stored in the PDF (dates as PDF dates),
the XMP values where they differ from them, and what else the file
carries, as the window&apos;s preview lists it.</source>
        <translation>Gibt die acht Felder jeder Datei aus, wie sie im PDF gespeichert sind (Datumsangaben als
PDF-Datum), die XMP-Werte, wo sie davon abweichen, und was die Datei sonst
enthält, wie die Vorschau des Fensters es auflistet.</translation>
    </message>
    <message>
        <source>Changes the fields of the files given; folders are walked with their
sub-folders; - reads paths from standard input, NUL- or newline-separated.
An option given an empty text writes an empty value.</source>
        <translation>Ändert die Felder der angegebenen Dateien; Ordner werden mit ihren Unterordnern
durchlaufen; - liest Pfade von der Standardeingabe, durch NUL oder Zeilenumbruch getrennt.
Eine Option mit leerem Text schreibt einen leeren Wert.</translation>
    </message>
    <message>
        <source>Prints one CSV row per file: SourceFile,Title,Subject,Author,Keywords,
Creator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).</source>
        <translation>Gibt je Datei eine CSV-Zeile aus: SourceFile,Title,Subject,Author,Keywords,
Creator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).</translation>
    </message>
    <message>
        <source>--%1 wants a whole number of at least 1, not &quot;%2&quot;</source>
        <translation>--%1 verlangt eine ganze Zahl ab 1, nicht „%2“</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;; quillset-cli --help lists them</source>
        <translation>unbekannter Befehl „%1“; quillset-cli --help listet die Befehle auf</translation>
    </message>
    <message>
        <source>Describes this command.</source>
        <translation>Beschreibt diesen Befehl.</translation>
    </message>
    <message>
        <source>One JSON object per file.</source>
        <translation>Ein JSON-Objekt je Datei.</translation>
    </message>
    <message>
        <source>A JSON report instead of the summary.</source>
        <translation>Ein JSON-Bericht statt der Zusammenfassung.</translation>
    </message>
    <message>
        <source>The password for encrypted files: the file&apos;s first line.</source>
        <translation>Das Kennwort für verschlüsselte Dateien: die erste Zeile der Datei.</translation>
    </message>
    <message>
        <source>Asks for the password on the terminal, without echo.</source>
        <translation>Fragt im Terminal nach dem Kennwort, ohne es anzuzeigen.</translation>
    </message>
    <message>
        <source>The extension of the files taken from folders (default pdf; * for every file).</source>
        <translation>Die Endung der Dateien, die aus Ordnern genommen werden (Vorgabe pdf; * für jede Datei).</translation>
    </message>
    <message>
        <source>Prints each field&apos;s old and new value; changes nothing.</source>
        <translation>Gibt den alten und den neuen Wert jedes Felds aus; ändert nichts.</translation>
    </message>
    <message>
        <source>The title becomes the file&apos;s name without its extension.</source>
        <translation>Der Titel wird der Dateiname ohne Endung.</translation>
    </message>
    <message>
        <source>Also removes, for good, every XMP packet, application data, document-information keys other than the eight and comment authors.</source>
        <translation>Entfernt außerdem endgültig jedes XMP-Paket, Anwendungsdaten, andere Schlüssel der Dokumentinformationen als die acht und die Autoren von Kommentaren.</translation>
    </message>
    <message>
        <source>Sets the %1%2.</source>
        <translation>Setzt das Feld „%1“%2.</translation>
    </message>
    <message>
        <source> (a PDF date, ISO 8601, ExifTool&apos;s YYYY:MM:DD HH:MM:SS, the locale&apos;s date, now)</source>
        <translation> (ein PDF-Datum, ISO 8601, ExifTools YYYY:MM:DD HH:MM:SS, das Datum des Gebietsschemas, now)</translation>
    </message>
    <message>
        <source>--password-file wants a file name</source>
        <translation>--password-file verlangt einen Dateinamen</translation>
    </message>
    <message>
        <source>--password-file and --ask-password exclude each other</source>
        <translation>--password-file und --ask-password schließen einander aus</translation>
    </message>
    <message>
        <source>--ext wants an extension such as pdf, or *</source>
        <translation>--ext verlangt eine Endung wie pdf oder *</translation>
    </message>
    <message>
        <source>no field to change: give at least one of --title, --subject, --author, --keywords, --creator, --producer, --created, --modified, --title-from-name</source>
        <translation>kein Feld zu ändern: geben Sie mindestens eine dieser Optionen an: --title, --subject, --author, --keywords, --creator, --producer, --created, --modified, --title-from-name</translation>
    </message>
    <message>
        <source>no sheet given</source>
        <translation>keine Tabelle angegeben</translation>
    </message>
    <message>
        <source>no file given</source>
        <translation>keine Datei angegeben</translation>
    </message>
    <message>
        <source>import reads one sheet</source>
        <translation>import liest genau eine Tabelle</translation>
    </message>
    <message>
        <source>
Exit status: 0 when every file was changed or had nothing to change (or, for show,
export and --dry-run, read),
1 when some were not (each is named with its reason), 2 for a usage error (nothing
touched).
</source>
        <translation>
Rückgabewert: 0, wenn jede Datei geändert wurde oder nichts zu ändern hatte (bei show,
export und --dry-run: gelesen wurde),
1, wenn einige nicht (jede wird mit ihrem Grund genannt), 2 bei einem Aufruffehler
(nichts angetastet).
</translation>
    </message>
    <message>
        <source>Changes each row&apos;s SourceFile: an empty cell leaves the field as it is, a
cell holding only - empties it, one saying what the file holds changes
nothing. ExifTool&apos;s PDF: and XMP: columns are read; others are ignored.</source>
        <translation>Ändert die SourceFile jeder Zeile: Eine leere Zelle lässt das Feld, wie es ist, eine
Zelle mit nur - leert es, eine, die sagt, was die Datei schon enthält, ändert
nichts. Die Spalten PDF: und XMP: von ExifTool werden gelesen, andere übergangen.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Thema</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>Stichwörter</translation>
    </message>
    <message>
        <source>Creator</source>
        <translation>Ersteller</translation>
    </message>
    <message>
        <source>Producer</source>
        <translation>Erzeuger</translation>
    </message>
    <message>
        <source>Creation Date</source>
        <translation>Erstellungsdatum</translation>
    </message>
    <message>
        <source>Modified Date</source>
        <translation>Änderungsdatum</translation>
    </message>
    <message>
        <source>At most N files at once (default: twice the number of cores; one per core for a toolkit other than Quillset&apos;s own).</source>
        <translation>Höchstens N Dateien gleichzeitig (Vorgabe: doppelt so viele, wie es Kerne gibt; eine je Kern für ein anderes Werkzeug als Quillsets eigenes).</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Files not changed</source>
        <translation>Nicht geänderte Dateien</translation>
    </message>
    <message>
        <source>Enter password for file (%1): <byte value="xd"/>
Note: Leave this box blank if file is not password protected</source>
        <translation>Kennwort für die Datei (%1): <byte value="xd"/>
Hinweis: Leer lassen, wenn die Datei nicht kennwortgeschützt ist</translation>
    </message>
    <message>
        <source>Input Password</source>
        <translation>Kennwort eingeben</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>at line %1</source>
        <translation>in Zeile %1</translation>
    </message>
    <message>
        <source>Please email screenshot of this message to %1</source>
        <translation>Bitte senden Sie ein Bildschirmfoto dieser Meldung an %1</translation>
    </message>
    <message>
        <source>Application Error</source>
        <translation>Anwendungsfehler</translation>
    </message>
</context>
<context>
    <name>FieldPreview</name>
    <message>
        <source>Gone: the file was deleted or moved since it was listed</source>
        <translation>Fehlt: Die Datei wurde gelöscht oder verschoben, seit sie aufgelistet wurde</translation>
    </message>
    <message>
        <source>Password protected: tick the password option and click again</source>
        <translation>Kennwortgeschützt: Kennwort-Option ankreuzen und erneut klicken</translation>
    </message>
    <message>
        <source>Password protected: click the file to enter its password</source>
        <translation>Kennwortgeschützt: Datei anklicken, um ihr Kennwort einzugeben</translation>
    </message>
    <message>
        <source>Cannot be read: </source>
        <translation>Nicht lesbar: </translation>
    </message>
    <message>
        <source>not a date: %1</source>
        <translation>kein Datum: %1</translation>
    </message>
    <message>
        <source>PDF Creation Date</source>
        <translation>PDF-Erstellungsdatum</translation>
    </message>
    <message>
        <source>PDF Modified Date</source>
        <translation>PDF-Änderungsdatum</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Drag and drop files here. Double-click item to remove it. Point at an item to see its full name.</source>
        <translation>Dateien hierher ziehen. Doppelklick auf einen Eintrag entfernt ihn. Zeigen Sie auf einen Eintrag, um den vollen Namen zu sehen.</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>PDF File(s)</source>
        <translation>PDF-Datei(en)</translation>
    </message>
    <message>
        <source>Click on file above - This is how your file appears to this software</source>
        <translation>Datei oben anklicken – so sieht diese Software Ihre Datei</translation>
    </message>
    <message>
        <source>A change was cut off when Quillset was ended last time:<byte value="xd"/><byte value="xd"/></source>
        <translation>Eine Änderung wurde abgebrochen, als Quillset zuletzt beendet wurde:<byte value="xd"/><byte value="xd"/></translation>
    </message>
    <message>
        <source>Add File(s) - Use Ctrl &amp; Shift to select multiple files</source>
        <translation>Datei(en) hinzufügen – mit Strg und Umschalt mehrere Dateien wählen</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>Not added: the name of each of these files cannot be told apart from another&apos;s:<byte value="xd"/>
</source>
        <translation>Nicht hinzugefügt: Der Name jeder dieser Dateien ist von einem anderen nicht zu unterscheiden:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>No files added.</source>
        <translation>Keine Dateien hinzugefügt.</translation>
    </message>
    <message>
        <source>This program will change the description fields of PDF files. These description fields can be seen by going into Acrobat and going to File &gt; Properties &gt; Description</source>
        <translation>Dieses Programm ändert die Beschreibungsfelder von PDF-Dateien. Sie sind in Acrobat unter Datei &gt; Eigenschaften &gt; Beschreibung zu sehen</translation>
    </message>
    <message>
        <source>This program will not change description fields that can not be manually changed when going to Acrobat &gt; File &gt; Properties &gt; Description</source>
        <translation>Dieses Programm ändert keine Beschreibungsfelder, die sich in Acrobat unter Datei &gt; Eigenschaften &gt; Beschreibung nicht von Hand ändern lassen</translation>
    </message>
    <message>
        <source>When description fields can not be manually changed in Acrobat, it means that they are locked and can never be changed even with this program.</source>
        <translation>Lassen sich Beschreibungsfelder in Acrobat nicht von Hand ändern, sind sie gesperrt und können auch mit diesem Programm nie geändert werden.</translation>
    </message>
    <message>
        <source>Questions? Please contact Team Ravelock at </source>
        <translation>Fragen? Wenden Sie sich an das Team Ravelock unter </translation>
    </message>
    <message>
        <source>Enter file extension to load:<byte value="xd"/><byte value="xd"/>(* for all files, txt for all txt files, doc for all doc files, etc.)</source>
        <translation>Dateiendung der zu ladenden Dateien:<byte value="xd"/><byte value="xd"/>(* für alle Dateien, txt für alle txt-Dateien, doc für alle doc-Dateien usw.)</translation>
    </message>
    <message>
        <source>Please select folder:</source>
        <translation>Bitte Ordner wählen:</translation>
    </message>
    <message>
        <source>The sample files cannot be copied to a folder of your own, so none was added:<byte value="xd"/>
</source>
        <translation>Die Beispieldateien lassen sich in keinen eigenen Ordner kopieren, daher wurde keine hinzugefügt:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Would you like this software to open the folder where these sample files are stored (so that you can view them before working with them)?</source>
        <translation>Soll diese Software den Ordner mit den Beispieldateien öffnen (damit Sie sie ansehen können, bevor Sie mit ihnen arbeiten)?</translation>
    </message>
    <message>
        <source>PDF files to change</source>
        <translation>Zu ändernde PDF-Dateien</translation>
    </message>
    <message>
        <source>Add files with the buttons below or by dropping them here. The arrow keys move through the list and show the fields of the file below; Enter reads a locked file with its password; Delete removes the selected files.</source>
        <translation>Dateien mit den Schaltflächen darunter oder durch Ablegen hier hinzufügen. Die Pfeiltasten bewegen sich durch die Liste und zeigen darunter die Felder der Datei; die Eingabetaste liest eine gesperrte Datei mit ihrem Kennwort; Entf entfernt die gewählten Dateien.</translation>
    </message>
    <message>
        <source>Fields of the selected file</source>
        <translation>Felder der gewählten Datei</translation>
    </message>
    <message>
        <source>The document fields of the file selected above, as this program reads them. The arrow keys scroll it sideways.</source>
        <translation>Die Dokumentfelder der oben gewählten Datei, wie dieses Programm sie liest. Die Pfeiltasten verschieben die Ansicht seitwärts.</translation>
    </message>
    <message>
        <source>Point at a row to read it alone.</source>
        <translation>Auf eine Zeile zeigen, um sie einzeln zu lesen.</translation>
    </message>
    <message>
        <source>No program to open folders was found. The sample files are in:<byte value="xd"/>
%1</source>
        <translation>Es wurde kein Programm zum Öffnen von Ordnern gefunden. Die Beispieldateien liegen in:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Add PDF File(s)</source>
        <translation>PDF-&amp;Datei(en) hinzufügen</translation>
    </message>
    <message>
        <source>Add All PDF File(s) In &amp;Folder</source>
        <translation>Alle PDF-Dateien eines &amp;Ordners hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>&amp;Load Sample/Example Files</source>
        <translation>&amp;Beispieldateien laden</translation>
    </message>
    <message>
        <source>&amp;Prompt for password because PDF files are password protected</source>
        <translation>Nach &amp;Kennwort fragen, weil PDF-Dateien kennwortgeschützt sind</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Change to:</source>
        <translation>Ändern in:</translation>
    </message>
    <message>
        <source>Do not change</source>
        <translation>Nicht ändern</translation>
    </message>
    <message>
        <source>Acrobat 7.0 and lower only</source>
        <translation>Nur Acrobat 7.0 und älter</translation>
    </message>
    <message>
        <source>not a date</source>
        <translation>kein Datum</translation>
    </message>
    <message>
        <source>The PDF date written</source>
        <translation>Das geschriebene PDF-Datum</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; cannot be read as a date: %3.<byte value="xd"/>
<byte value="xd"/>
No file was changed. Type a date such as %4.</source>
        <translation>%1: „%2“ ist nicht als Datum lesbar: %3.<byte value="xd"/>
<byte value="xd"/>
Keine Datei wurde geändert. Geben Sie ein Datum ein wie %4.</translation>
    </message>
    <message>
        <source>Progress of the change</source>
        <translation>Fortschritt der Änderung</translation>
    </message>
    <message>
        <source>Creation Date written</source>
        <translation>Geschriebenes Erstellungsdatum</translation>
    </message>
    <message>
        <source>The PDF date written for what is typed as the creation date</source>
        <translation>Das PDF-Datum, das für das eingegebene Erstellungsdatum geschrieben wird</translation>
    </message>
    <message>
        <source>Modified Date written</source>
        <translation>Geschriebenes Änderungsdatum</translation>
    </message>
    <message>
        <source>The PDF date written for what is typed as the modified date</source>
        <translation>Das PDF-Datum, das für das eingegebene Änderungsdatum geschrieben wird</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Wird angehalten...</translation>
    </message>
    <message>
        <source>No field is set to change. Rewrite the files anyway?<byte value="xd"/>
<byte value="xd"/>
Every field keeps its value; only old copies of the fields, left hidden in a file by its earlier saves, are wiped.</source>
        <translation>Kein Feld soll geändert werden. Die Dateien trotzdem neu schreiben?<byte value="xd"/>
<byte value="xd"/>
Jedes Feld behält seinen Wert; nur alte Kopien der Felder, die frühere Speicherungen verborgen in der Datei gelassen haben, werden gelöscht.</translation>
    </message>
    <message>
        <source>&amp;Start Changing</source>
        <translation>Ändern &amp;beginnen</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>Anha&amp;lten</translation>
    </message>
    <message>
        <source>&amp;Keep only these in the list</source>
        <translation>Nur &amp;diese in der Liste behalten</translation>
    </message>
    <message>
        <source>Keep the &amp;whole list</source>
        <translation>&amp;Ganze Liste behalten</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Titel</translation>
    </message>
    <message>
        <source>Use file&amp;name</source>
        <translation>Dateinamen &amp;verwenden</translation>
    </message>
    <message>
        <source>S&amp;ubject</source>
        <translation>T&amp;hema</translation>
    </message>
    <message>
        <source>&amp;Author</source>
        <translation>&amp;Autor</translation>
    </message>
    <message>
        <source>&amp;Keywords</source>
        <translation>&amp;Stichwörter</translation>
    </message>
    <message>
        <source>&amp;Creator</source>
        <translation>&amp;Ersteller</translation>
    </message>
    <message>
        <source>&amp;Producer</source>
        <translation>Erzeu&amp;ger</translation>
    </message>
    <message>
        <source>Creation &amp;Date</source>
        <translation>Erstellungs&amp;datum</translation>
    </message>
    <message>
        <source>&amp;Modified Date</source>
        <translation>Ä&amp;nderungsdatum</translation>
    </message>
    <message>
        <source>&amp;Remove all other metadata</source>
        <translation>Alle anderen &amp;Metadaten entfernen</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
</context>
<context>
    <name>MakeReadable</name>
    <message>
        <source>The new %1 of every listed file</source>
        <translation>%1: neuer Wert für jede aufgelistete Datei</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>Done.</source>
        <translation>Fertig.</translation>
    </message>
    <message>
        <source>1 changed file was signed: its signature no longer holds.</source>
        <translation>1 geänderte Datei war signiert: Ihre Signatur ist nicht mehr gültig.</translation>
    </message>
    <message>
        <source>%1 changed files were signed: their signatures no longer hold.</source>
        <translation>%1 geänderte Dateien waren signiert: Ihre Signaturen sind nicht mehr gültig.</translation>
    </message>
    <message>
        <source>Not begun: the run was stopped</source>
        <translation>Nicht begonnen: Der Lauf wurde angehalten</translation>
    </message>
    <message>
        <source>A password is needed, or the one given is wrong</source>
        <translation>Ein Kennwort ist nötig, oder das angegebene ist falsch</translation>
    </message>
    <message>
        <source>The folder cannot be written</source>
        <translation>Der Ordner ist nicht beschreibbar</translation>
    </message>
    <message>
        <source>The file belongs to another user or cannot be written</source>
        <translation>Die Datei gehört einem anderen Benutzer oder ist nicht beschreibbar</translation>
    </message>
    <message>
        <source>Not a PDF, or damaged</source>
        <translation>Kein PDF oder beschädigt</translation>
    </message>
    <message>
        <source>Gone: deleted or moved since it was listed</source>
        <translation>Fehlt: gelöscht oder verschoben, seit sie aufgelistet wurde</translation>
    </message>
    <message>
        <source>Changed by another program during the run, so left as it is now</source>
        <translation>Während des Laufs von einem anderen Programm geändert, daher so belassen</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Angehalten.</translation>
    </message>
    <message>
        <source>%1 changed</source>
        <translation>%1 geändert</translation>
    </message>
    <message>
        <source>, %1 not changed</source>
        <translation>, %1 nicht geändert</translation>
    </message>
    <message>
        <source>, %1 not begun</source>
        <translation>, %1 nicht begonnen</translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <source>Hide this at next startup</source>
        <translation>Beim nächsten Start nicht mehr zeigen</translation>
    </message>
</context>
<context>
    <name>TypedDate</name>
    <message>
        <source>now</source>
        <translation>jetzt</translation>
    </message>
    <message>
        <source>today</source>
        <translation>heute</translation>
    </message>
</context>
</TS>
