<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Cli</name>
    <message>
        <source>--ask-password needs a terminal</source>
        <translation>--ask-password demande un terminal</translation>
    </message>
    <message>
        <source>: no SourceFile column</source>
        <translation> : aucune colonne SourceFile</translation>
    </message>
    <message>
        <source>quillset-cli: columns ignored: </source>
        <translation>quillset-cli : colonnes ignorées : </translation>
    </message>
    <message>
        <source>%1: row %2 has no SourceFile</source>
        <translation>%1 : la ligne %2 n’a pas de SourceFile</translation>
    </message>
    <message>
        <source>%1 changed, %2 not changed
</source>
        <translation>%1 modifiés, %2 non modifiés
</translation>
    </message>
    <message>
        <source>%1 changed, %2 with nothing to change, %3 not changed
</source>
        <translation>%1 modifiés, %2 sans rien à modifier, %3 non modifiés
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
        <translation>Utilisation : quillset-cli COMMAND [OPTIONS] ...
Modifie les champs d’informations du document de nombreux fichiers PDF, comme la fenêtre de Quillset.

Commandes :
  show FILE...                     affiche les champs de chaque fichier tels qu’enregistrés
  change [FIELDS] FILE|FOLDER|-... modifie les champs de fichiers, de dossiers, de chemins listés
  export FILE|FOLDER|-...          affiche les champs en CSV (noms de colonnes d’ExifTool)
  import SHEET.csv                 modifie le SourceFile de chaque ligne comme le dit la feuille

quillset-cli COMMAND --help décrit une commande ; --version affiche la version.
</translation>
    </message>
    <message>
        <source>Prints each file&apos;s eight fields as stored in the PDF (dates as PDF dates),
the XMP values where they differ from them, and what else the file
carries, as the window&apos;s preview lists it.</source>
        <translation>Affiche les huit champs de chaque fichier tels qu’enregistrés dans le PDF (dates au format
PDF), les valeurs XMP là où elles en diffèrent, et ce que le fichier contient
d’autre, comme l’aperçu de la fenêtre l’énumère.</translation>
    </message>
    <message>
        <source>Changes the fields of the files given; folders are walked with their
sub-folders; - reads paths from standard input, NUL- or newline-separated.
An option given an empty text writes an empty value.</source>
        <translation>Modifie les champs des fichiers indiqués ; les dossiers sont parcourus avec leurs
sous-dossiers ; - lit des chemins sur l’entrée standard, séparés par NUL ou par saut de ligne.
Une option suivie d’un texte vide écrit une valeur vide.</translation>
    </message>
    <message>
        <source>Prints one CSV row per file: SourceFile,Title,Subject,Author,Keywords,
Creator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).</source>
        <translation>Affiche une ligne CSV par fichier : SourceFile,Title,Subject,Author,Keywords,
Creator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).</translation>
    </message>
    <message>
        <source>--%1 wants a whole number of at least 1, not &quot;%2&quot;</source>
        <translation>--%1 demande un nombre entier d’au moins 1, pas « %2 »</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;; quillset-cli --help lists them</source>
        <translation>commande inconnue « %1 » ; quillset-cli --help les énumère</translation>
    </message>
    <message>
        <source>Describes this command.</source>
        <translation>Décrit cette commande.</translation>
    </message>
    <message>
        <source>One JSON object per file.</source>
        <translation>Un objet JSON par fichier.</translation>
    </message>
    <message>
        <source>A JSON report instead of the summary.</source>
        <translation>Un rapport JSON au lieu du résumé.</translation>
    </message>
    <message>
        <source>The password for encrypted files: the file&apos;s first line.</source>
        <translation>Le mot de passe des fichiers chiffrés : la première ligne du fichier.</translation>
    </message>
    <message>
        <source>Asks for the password on the terminal, without echo.</source>
        <translation>Demande le mot de passe dans le terminal, sans l’afficher.</translation>
    </message>
    <message>
        <source>The extension of the files taken from folders (default pdf; * for every file).</source>
        <translation>L’extension des fichiers pris dans les dossiers (pdf par défaut ; * pour tous les fichiers).</translation>
    </message>
    <message>
        <source>Prints each field&apos;s old and new value; changes nothing.</source>
        <translation>Affiche l’ancienne et la nouvelle valeur de chaque champ ; ne modifie rien.</translation>
    </message>
    <message>
        <source>The title becomes the file&apos;s name without its extension.</source>
        <translation>Le titre devient le nom du fichier sans son extension.</translation>
    </message>
    <message>
        <source>Also removes, for good, every XMP packet, application data, document-information keys other than the eight and comment authors.</source>
        <translation>Supprime aussi, définitivement, tout paquet XMP, les données d’application, les clés d’informations du document autres que les huit et les auteurs des commentaires.</translation>
    </message>
    <message>
        <source>Sets the %1%2.</source>
        <translation>Définit le champ « %1 »%2.</translation>
    </message>
    <message>
        <source> (a PDF date, ISO 8601, ExifTool&apos;s YYYY:MM:DD HH:MM:SS, the locale&apos;s date, now)</source>
        <translation> (une date PDF, ISO 8601, le YYYY:MM:DD HH:MM:SS d’ExifTool, la date des paramètres régionaux, now)</translation>
    </message>
    <message>
        <source>--password-file wants a file name</source>
        <translation>--password-file demande un nom de fichier</translation>
    </message>
    <message>
        <source>--password-file and --ask-password exclude each other</source>
        <translation>--password-file et --ask-password s’excluent mutuellement</translation>
    </message>
    <message>
        <source>--ext wants an extension such as pdf, or *</source>
        <translation>--ext demande une extension comme pdf, ou *</translation>
    </message>
    <message>
        <source>no field to change: give at least one of --title, --subject, --author, --keywords, --creator, --producer, --created, --modified, --title-from-name</source>
        <translation>aucun champ à modifier : donnez au moins une des options --title, --subject, --author, --keywords, --creator, --producer, --created, --modified, --title-from-name</translation>
    </message>
    <message>
        <source>no sheet given</source>
        <translation>aucune feuille indiquée</translation>
    </message>
    <message>
        <source>no file given</source>
        <translation>aucun fichier indiqué</translation>
    </message>
    <message>
        <source>import reads one sheet</source>
        <translation>import lit une seule feuille</translation>
    </message>
    <message>
        <source>
Exit status: 0 when every file was changed or had nothing to change (or, for show,
export and --dry-run, read),
1 when some were not (each is named with its reason), 2 for a usage error (nothing
touched).
</source>
        <translation>
Code de sortie : 0 quand chaque fichier a été modifié ou n’avait rien à modifier (ou, pour
show, export et --dry-run, a été lu),
1 quand certains ne l’ont pas été (chacun est nommé avec sa raison), 2 pour une erreur
d’utilisation (rien n’est touché).
</translation>
    </message>
    <message>
        <source>Changes each row&apos;s SourceFile: an empty cell leaves the field as it is, a
cell holding only - empties it, one saying what the file holds changes
nothing. ExifTool&apos;s PDF: and XMP: columns are read; others are ignored.</source>
        <translation>Modifie le SourceFile de chaque ligne : une cellule vide laisse le champ tel quel, une
cellule ne contenant que - le vide, une cellule qui dit ce que le fichier contient déjà
ne change rien. Les colonnes PDF: et XMP: d’ExifTool sont lues ; les autres sont ignorées.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Sujet</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Auteur</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>Mots-clés</translation>
    </message>
    <message>
        <source>Creator</source>
        <translation>Créateur</translation>
    </message>
    <message>
        <source>Producer</source>
        <translation>Producteur</translation>
    </message>
    <message>
        <source>Creation Date</source>
        <translation>Date de création</translation>
    </message>
    <message>
        <source>Modified Date</source>
        <translation>Date de modification</translation>
    </message>
    <message>
        <source>At most N files at once (default: twice the number of cores; one per core for a toolkit other than Quillset&apos;s own).</source>
        <translation>Au plus N fichiers à la fois (par défaut : deux fois le nombre de cœurs ; un par cœur pour une boîte à outils autre que celle de Quillset).</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Files not changed</source>
        <translation>Fichiers non modifiés</translation>
    </message>
    <message>
        <source>Enter password for file (%1): <byte value="xd"/>
Note: Leave this box blank if file is not password protected</source>
        <translation>Mot de passe du fichier (%1) : <byte value="xd"/>
Remarque : laissez vide si le fichier n’est pas protégé</translation>
    </message>
    <message>
        <source>Input Password</source>
        <translation>Saisir le mot de passe</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>at line %1</source>
        <translation>à la ligne %1</translation>
    </message>
    <message>
        <source>Please email screenshot of this message to %1</source>
        <translation>Veuillez envoyer une capture d’écran de ce message à %1</translation>
    </message>
    <message>
        <source>Application Error</source>
        <translation>Erreur de l’application</translation>
    </message>
</context>
<context>
    <name>FieldPreview</name>
    <message>
        <source>Gone: the file was deleted or moved since it was listed</source>
        <translation>Disparu : le fichier a été supprimé ou déplacé depuis son ajout à la liste</translation>
    </message>
    <message>
        <source>Password protected: tick the password option and click again</source>
        <translation>Protégé par mot de passe : cochez l’option du mot de passe et cliquez à nouveau</translation>
    </message>
    <message>
        <source>Password protected: click the file to enter its password</source>
        <translation>Protégé par mot de passe : cliquez sur le fichier pour saisir son mot de passe</translation>
    </message>
    <message>
        <source>Cannot be read: </source>
        <translation>Illisible : </translation>
    </message>
    <message>
        <source>not a date: %1</source>
        <translation>pas une date : %1</translation>
    </message>
    <message>
        <source>PDF Creation Date</source>
        <translation>Date de création du PDF</translation>
    </message>
    <message>
        <source>PDF Modified Date</source>
        <translation>Date de modification du PDF</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Drag and drop files here. Double-click item to remove it. Point at an item to see its full name.</source>
        <translation>Glissez-déposez des fichiers ici. Double-cliquez sur un élément pour le retirer. Pointez un élément pour voir son nom complet.</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>PDF File(s)</source>
        <translation>Fichiers PDF</translation>
    </message>
    <message>
        <source>Click on file above - This is how your file appears to this software</source>
        <translation>Cliquez sur un fichier ci-dessus – voici comment ce logiciel voit votre fichier</translation>
    </message>
    <message>
        <source>A change was cut off when Quillset was ended last time:<byte value="xd"/><byte value="xd"/></source>
        <translation>Une modification a été interrompue lors de la dernière fermeture de Quillset :<byte value="xd"/><byte value="xd"/></translation>
    </message>
    <message>
        <source>Add File(s) - Use Ctrl &amp; Shift to select multiple files</source>
        <translation>Ajouter des fichiers – Ctrl et Maj pour en choisir plusieurs</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>Fichiers PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Not added: the name of each of these files cannot be told apart from another&apos;s:<byte value="xd"/>
</source>
        <translation>Non ajoutés : le nom de chacun de ces fichiers ne se distingue pas d’un autre :<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>No files added.</source>
        <translation>Aucun fichier ajouté.</translation>
    </message>
    <message>
        <source>This program will change the description fields of PDF files. These description fields can be seen by going into Acrobat and going to File &gt; Properties &gt; Description</source>
        <translation>Ce programme modifie les champs de description des fichiers PDF. On peut les voir dans Acrobat sous Fichier &gt; Propriétés &gt; Description</translation>
    </message>
    <message>
        <source>This program will not change description fields that can not be manually changed when going to Acrobat &gt; File &gt; Properties &gt; Description</source>
        <translation>Ce programme ne modifie pas les champs de description qu’on ne peut pas modifier à la main dans Acrobat &gt; Fichier &gt; Propriétés &gt; Description</translation>
    </message>
    <message>
        <source>When description fields can not be manually changed in Acrobat, it means that they are locked and can never be changed even with this program.</source>
        <translation>Si les champs de description ne peuvent pas être modifiés à la main dans Acrobat, ils sont verrouillés et ne peuvent jamais être modifiés, même avec ce programme.</translation>
    </message>
    <message>
        <source>Questions? Please contact Team Ravelock at </source>
        <translation>Des questions ? Contactez l’équipe Ravelock à l’adresse </translation>
    </message>
    <message>
        <source>Enter file extension to load:<byte value="xd"/><byte value="xd"/>(* for all files, txt for all txt files, doc for all doc files, etc.)</source>
        <translation>Extension des fichiers à charger :<byte value="xd"/><byte value="xd"/>(* pour tous les fichiers, txt pour tous les fichiers txt, doc pour tous les fichiers doc, etc.)</translation>
    </message>
    <message>
        <source>Please select folder:</source>
        <translation>Veuillez choisir un dossier :</translation>
    </message>
    <message>
        <source>The sample files cannot be copied to a folder of your own, so none was added:<byte value="xd"/>
</source>
        <translation>Les fichiers d’exemple ne peuvent pas être copiés dans un dossier à vous ; aucun n’a été ajouté :<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Would you like this software to open the folder where these sample files are stored (so that you can view them before working with them)?</source>
        <translation>Voulez-vous que ce logiciel ouvre le dossier des fichiers d’exemple (pour les consulter avant de les utiliser) ?</translation>
    </message>
    <message>
        <source>PDF files to change</source>
        <translation>Fichiers PDF à modifier</translation>
    </message>
    <message>
        <source>Add files with the buttons below or by dropping them here. The arrow keys move through the list and show the fields of the file below; Enter reads a locked file with its password; Delete removes the selected files.</source>
        <translation>Ajoutez des fichiers avec les boutons ci-dessous ou en les déposant ici. Les flèches parcourent la liste et affichent en dessous les champs du fichier ; Entrée lit un fichier verrouillé avec son mot de passe ; Suppr retire les fichiers choisis.</translation>
    </message>
    <message>
        <source>Fields of the selected file</source>
        <translation>Champs du fichier choisi</translation>
    </message>
    <message>
        <source>The document fields of the file selected above, as this program reads them. The arrow keys scroll it sideways.</source>
        <translation>Les champs du document du fichier choisi ci-dessus, tels que ce programme les lit. Les flèches font défiler la vue latéralement.</translation>
    </message>
    <message>
        <source>Point at a row to read it alone.</source>
        <translation>Pointez une ligne pour la lire seule.</translation>
    </message>
    <message>
        <source>No program to open folders was found. The sample files are in:<byte value="xd"/>
%1</source>
        <translation>Aucun programme pour ouvrir les dossiers n’a été trouvé. Les fichiers d’exemple sont dans :<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Add PDF File(s)</source>
        <translation>Ajouter des &amp;fichiers PDF</translation>
    </message>
    <message>
        <source>Add All PDF File(s) In &amp;Folder</source>
        <translation>Ajouter tous les PDF d’un &amp;dossier</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>&amp;Vider la liste</translation>
    </message>
    <message>
        <source>&amp;Load Sample/Example Files</source>
        <translation>Charger les fichiers d’&amp;exemple</translation>
    </message>
    <message>
        <source>&amp;Prompt for password because PDF files are password protected</source>
        <translation>Demander le mot de &amp;passe, car les fichiers PDF sont protégés</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Suivant</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Change to:</source>
        <translation>Remplacer par :</translation>
    </message>
    <message>
        <source>Do not change</source>
        <translation>Ne pas modifier</translation>
    </message>
    <message>
        <source>Acrobat 7.0 and lower only</source>
        <translation>Acrobat 7.0 et antérieurs seulement</translation>
    </message>
    <message>
        <source>not a date</source>
        <translation>pas une date</translation>
    </message>
    <message>
        <source>The PDF date written</source>
        <translation>La date PDF écrite</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; cannot be read as a date: %3.<byte value="xd"/>
<byte value="xd"/>
No file was changed. Type a date such as %4.</source>
        <translation>%1 : « %2 » ne peut pas être lu comme une date : %3.<byte value="xd"/>
<byte value="xd"/>
Aucun fichier n’a été modifié. Tapez une date comme %4.</translation>
    </message>
    <message>
        <source>Progress of the change</source>
        <translation>Avancement de la modification</translation>
    </message>
    <message>
        <source>Creation Date written</source>
        <translation>Date de création écrite</translation>
    </message>
    <message>
        <source>The PDF date written for what is typed as the creation date</source>
        <translation>La date PDF écrite pour ce qui est tapé comme date de création</translation>
    </message>
    <message>
        <source>Modified Date written</source>
        <translation>Date de modification écrite</translation>
    </message>
    <message>
        <source>The PDF date written for what is typed as the modified date</source>
        <translation>La date PDF écrite pour ce qui est tapé comme date de modification</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Arrêt en cours...</translation>
    </message>
    <message>
        <source>No field is set to change. Rewrite the files anyway?<byte value="xd"/>
<byte value="xd"/>
Every field keeps its value; only old copies of the fields, left hidden in a file by its earlier saves, are wiped.</source>
        <translation>Aucun champ n’est à modifier. Réécrire quand même les fichiers ?<byte value="xd"/>
<byte value="xd"/>
Chaque champ garde sa valeur ; seules les anciennes copies des champs, laissées cachées dans le fichier par des enregistrements antérieurs, sont effacées.</translation>
    </message>
    <message>
        <source>&amp;Start Changing</source>
        <translation>&amp;Lancer la modification</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>Arrêt&amp;er</translation>
    </message>
    <message>
        <source>&amp;Keep only these in the list</source>
        <translation>Ne garder que &amp;ceux-ci dans la liste</translation>
    </message>
    <message>
        <source>Keep the &amp;whole list</source>
        <translation>Garder toute la &amp;liste</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Titre</translation>
    </message>
    <message>
        <source>Use file&amp;name</source>
        <translation>Utiliser le &amp;nom du fichier</translation>
    </message>
    <message>
        <source>S&amp;ubject</source>
        <translation>&amp;Sujet</translation>
    </message>
    <message>
        <source>&amp;Author</source>
        <translation>&amp;Auteur</translation>
    </message>
    <message>
        <source>&amp;Keywords</source>
        <translation>&amp;Mots-clés</translation>
    </message>
    <message>
        <source>&amp;Creator</source>
        <translation>&amp;Créateur</translation>
    </message>
    <message>
        <source>&amp;Producer</source>
        <translation>Prod&amp;ucteur</translation>
    </message>
    <message>
        <source>Creation &amp;Date</source>
        <translation>&amp;Date de création</translation>
    </message>
    <message>
        <source>&amp;Modified Date</source>
        <translation>Date de m&amp;odification</translation>
    </message>
    <message>
        <source>&amp;Remove all other metadata</source>
        <translation>Supp&amp;rimer toutes les autres métadonnées</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Précédent</translation>
    </message>
</context>
<context>
    <name>MakeReadable</name>
    <message>
        <source>The new %1 of every listed file</source>
        <translation>%1 : nouvelle valeur pour chaque fichier de la liste</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>Done.</source>
        <translation>Terminé.</translation>
    </message>
    <message>
        <source>1 changed file was signed: its signature no longer holds.</source>
        <translation>1 fichier modifié était signé : sa signature n’est plus valable.</translation>
    </message>
    <message>
        <source>%1 changed files were signed: their signatures no longer hold.</source>
        <translation>%1 fichiers modifiés étaient signés : leurs signatures ne sont plus valables.</translation>
    </message>
    <message>
        <source>Not begun: the run was stopped</source>
        <translation>Non commencé : l’exécution a été arrêtée</translation>
    </message>
    <message>
        <source>A password is needed, or the one given is wrong</source>
        <translation>Un mot de passe est requis, ou celui donné est faux</translation>
    </message>
    <message>
        <source>The folder cannot be written</source>
        <translation>Le dossier n’est pas accessible en écriture</translation>
    </message>
    <message>
        <source>The file belongs to another user or cannot be written</source>
        <translation>Le fichier appartient à un autre utilisateur ou n’est pas accessible en écriture</translation>
    </message>
    <message>
        <source>Not a PDF, or damaged</source>
        <translation>Pas un PDF, ou endommagé</translation>
    </message>
    <message>
        <source>Gone: deleted or moved since it was listed</source>
        <translation>Disparu : supprimé ou déplacé depuis son ajout à la liste</translation>
    </message>
    <message>
        <source>Changed by another program during the run, so left as it is now</source>
        <translation>Modifié par un autre programme pendant l’exécution, donc laissé tel quel</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 fichier</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 fichiers</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Arrêté.</translation>
    </message>
    <message>
        <source>%1 changed</source>
        <translation>%1 modifié(s)</translation>
    </message>
    <message>
        <source>, %1 not changed</source>
        <translation>, %1 non modifié(s)</translation>
    </message>
    <message>
        <source>, %1 not begun</source>
        <translation>, %1 non commencé(s)</translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <source>Hide this at next startup</source>
        <translation>Ne plus afficher au prochain démarrage</translation>
    </message>
</context>
<context>
    <name>TypedDate</name>
    <message>
        <source>now</source>
        <translation>maintenant</translation>
    </message>
    <message>
        <source>today</source>
        <translation>aujourd’hui</translation>
    </message>
</context>
</TS>
