<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Cli</name>
    <message>
        <source>--ask-password needs a terminal</source>
        <translation>--ask-password necesita un terminal</translation>
    </message>
    <message>
        <source>: no SourceFile column</source>
        <translation>: no hay columna SourceFile</translation>
    </message>
    <message>
        <source>quillset-cli: columns ignored: </source>
        <translation>quillset-cli: columnas ignoradas: </translation>
    </message>
    <message>
        <source>%1: row %2 has no SourceFile</source>
        <translation>%1: la fila %2 no tiene SourceFile</translation>
    </message>
    <message>
        <source>%1 changed, %2 not changed
</source>
        <translation>%1 cambiados, %2 sin cambiar
</translation>
    </message>
    <message>
        <source>%1 changed, %2 with nothing to change, %3 not changed
</source>
        <translation>%1 cambiados, %2 sin nada que cambiar, %3 sin cambiar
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
        <translation>Uso: quillset-cli COMMAND [OPTIONS] ...
Cambia los campos de información del documento de muchos archivos PDF, como la ventana de Quillset.

Órdenes:
  show FILE...                     muestra los campos de cada archivo tal como están guardados
  change [FIELDS] FILE|FOLDER|-... cambia los campos de archivos, carpetas, rutas listadas
  export FILE|FOLDER|-...          muestra los campos como CSV (nombres de columna de ExifTool)
  import SHEET.csv                 cambia el SourceFile de cada fila como dice la hoja

quillset-cli COMMAND --help describe una orden; --version muestra la versión.
</translation>
    </message>
    <message>
        <source>Prints each file&apos;s eight fields as stored in the PDF (dates as PDF dates),
the XMP values where they differ from them, and what else the file
carries, as the window&apos;s preview lists it.</source>
        <translation>Muestra los ocho campos de cada archivo tal como están guardados en el PDF (fechas como
fechas PDF), los valores XMP donde difieren de ellos y qué más contiene el
archivo, tal como lo enumera la vista previa de la ventana.</translation>
    </message>
    <message>
        <source>Changes the fields of the files given; folders are walked with their
sub-folders; - reads paths from standard input, NUL- or newline-separated.
An option given an empty text writes an empty value.</source>
        <translation>Cambia los campos de los archivos indicados; las carpetas se recorren con sus
subcarpetas; - lee rutas de la entrada estándar, separadas por NUL o por saltos de línea.
Una opción con un texto vacío escribe un valor vacío.</translation>
    </message>
    <message>
        <source>Prints one CSV row per file: SourceFile,Title,Subject,Author,Keywords,
Creator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).</source>
        <translation>Muestra una fila CSV por archivo: SourceFile,Title,Subject,Author,Keywords,
Creator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).</translation>
    </message>
    <message>
        <source>--%1 wants a whole number of at least 1, not &quot;%2&quot;</source>
        <translation>--%1 requiere un número entero de al menos 1, no «%2»</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;; quillset-cli --help lists them</source>
        <translation>orden desconocida «%1»; quillset-cli --help las enumera</translation>
    </message>
    <message>
        <source>Describes this command.</source>
        <translation>Describe esta orden.</translation>
    </message>
    <message>
        <source>One JSON object per file.</source>
        <translation>Un objeto JSON por archivo.</translation>
    </message>
    <message>
        <source>A JSON report instead of the summary.</source>
        <translation>Un informe JSON en lugar del resumen.</translation>
    </message>
    <message>
        <source>The password for encrypted files: the file&apos;s first line.</source>
        <translation>La contraseña de los archivos cifrados: la primera línea del archivo.</translation>
    </message>
    <message>
        <source>Asks for the password on the terminal, without echo.</source>
        <translation>Pide la contraseña en el terminal, sin mostrarla.</translation>
    </message>
    <message>
        <source>The extension of the files taken from folders (default pdf; * for every file).</source>
        <translation>La extensión de los archivos tomados de las carpetas (pdf por omisión; * para todos).</translation>
    </message>
    <message>
        <source>Prints each field&apos;s old and new value; changes nothing.</source>
        <translation>Muestra el valor antiguo y el nuevo de cada campo; no cambia nada.</translation>
    </message>
    <message>
        <source>The title becomes the file&apos;s name without its extension.</source>
        <translation>El título pasa a ser el nombre del archivo sin su extensión.</translation>
    </message>
    <message>
        <source>Also removes, for good, every XMP packet, application data, document-information keys other than the eight and comment authors.</source>
        <translation>Quita además, para siempre, todo paquete XMP, los datos de aplicación, las claves de información del documento distintas de las ocho y los autores de los comentarios.</translation>
    </message>
    <message>
        <source>Sets the %1%2.</source>
        <translation>Establece el campo «%1»%2.</translation>
    </message>
    <message>
        <source> (a PDF date, ISO 8601, ExifTool&apos;s YYYY:MM:DD HH:MM:SS, the locale&apos;s date, now)</source>
        <translation> (una fecha PDF, ISO 8601, el YYYY:MM:DD HH:MM:SS de ExifTool, la fecha de la configuración regional, now)</translation>
    </message>
    <message>
        <source>--password-file wants a file name</source>
        <translation>--password-file requiere un nombre de archivo</translation>
    </message>
    <message>
        <source>--password-file and --ask-password exclude each other</source>
        <translation>--password-file y --ask-password se excluyen mutuamente</translation>
    </message>
    <message>
        <source>--ext wants an extension such as pdf, or *</source>
        <translation>--ext requiere una extensión como pdf, o *</translation>
    </message>
    <message>
        <source>no field to change: give at least one of --title, --subject, --author, --keywords, --creator, --producer, --created, --modified, --title-from-name</source>
        <translation>ningún campo que cambiar: indique al menos una de --title, --subject, --author, --keywords, --creator, --producer, --created, --modified, --title-from-name</translation>
    </message>
    <message>
        <source>no sheet given</source>
        <translation>no se indicó ninguna hoja</translation>
    </message>
    <message>
        <source>no file given</source>
        <translation>no se indicó ningún archivo</translation>
    </message>
    <message>
        <source>import reads one sheet</source>
        <translation>import lee una sola hoja</translation>
    </message>
    <message>
        <source>
Exit status: 0 when every file was changed or had nothing to change (or, for show,
export and --dry-run, read),
1 when some were not (each is named with its reason), 2 for a usage error (nothing
touched).
</source>
        <translation>
Estado de salida: 0 cuando cada archivo se cambió o no tenía nada que cambiar (o, con show,
export y --dry-run, se leyó),
1 cuando algunos no (cada uno se nombra con su motivo), 2 ante un error de uso (no se
toca nada).
</translation>
    </message>
    <message>
        <source>Changes each row&apos;s SourceFile: an empty cell leaves the field as it is, a
cell holding only - empties it, one saying what the file holds changes
nothing. ExifTool&apos;s PDF: and XMP: columns are read; others are ignored.</source>
        <translation>Cambia el SourceFile de cada fila: una celda vacía deja el campo como está, una
celda con solo - lo vacía, una que dice lo que el archivo ya tiene no cambia
nada. Se leen las columnas PDF: y XMP: de ExifTool; las demás se ignoran.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Asunto</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>Palabras clave</translation>
    </message>
    <message>
        <source>Creator</source>
        <translation>Creador</translation>
    </message>
    <message>
        <source>Producer</source>
        <translation>Productor</translation>
    </message>
    <message>
        <source>Creation Date</source>
        <translation>Fecha de creación</translation>
    </message>
    <message>
        <source>Modified Date</source>
        <translation>Fecha de modificación</translation>
    </message>
    <message>
        <source>At most N files at once (default: twice the number of cores; one per core for a toolkit other than Quillset&apos;s own).</source>
        <translation>Como máximo N archivos a la vez (por omisión: el doble del número de núcleos; uno por núcleo para un conjunto de herramientas que no sea el de Quillset).</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Files not changed</source>
        <translation>Archivos no cambiados</translation>
    </message>
    <message>
        <source>Enter password for file (%1): <byte value="xd"/>
Note: Leave this box blank if file is not password protected</source>
        <translation>Contraseña del archivo (%1): <byte value="xd"/>
Nota: déjelo en blanco si el archivo no está protegido</translation>
    </message>
    <message>
        <source>Input Password</source>
        <translation>Introducir contraseña</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>at line %1</source>
        <translation>en la línea %1</translation>
    </message>
    <message>
        <source>Please email screenshot of this message to %1</source>
        <translation>Envíe una captura de pantalla de este mensaje a %1</translation>
    </message>
    <message>
        <source>Application Error</source>
        <translation>Error de la aplicación</translation>
    </message>
</context>
<context>
    <name>FieldPreview</name>
    <message>
        <source>Gone: the file was deleted or moved since it was listed</source>
        <translation>No está: el archivo se borró o se movió después de añadirlo a la lista</translation>
    </message>
    <message>
        <source>Password protected: tick the password option and click again</source>
        <translation>Protegido con contraseña: marque la opción de contraseña y vuelva a hacer clic</translation>
    </message>
    <message>
        <source>Password protected: click the file to enter its password</source>
        <translation>Protegido con contraseña: haga clic en el archivo para introducir su contraseña</translation>
    </message>
    <message>
        <source>Cannot be read: </source>
        <translation>No se puede leer: </translation>
    </message>
    <message>
        <source>not a date: %1</source>
        <translation>no es una fecha: %1</translation>
    </message>
    <message>
        <source>PDF Creation Date</source>
        <translation>Fecha de creación del PDF</translation>
    </message>
    <message>
        <source>PDF Modified Date</source>
        <translation>Fecha de modificación del PDF</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Drag and drop files here. Double-click item to remove it. Point at an item to see its full name.</source>
        <translation>Arrastre y suelte archivos aquí. Haga doble clic en un elemento para quitarlo. Señale un elemento para ver su nombre completo.</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Opción</translation>
    </message>
    <message>
        <source>PDF File(s)</source>
        <translation>Archivo(s) PDF</translation>
    </message>
    <message>
        <source>Click on file above - This is how your file appears to this software</source>
        <translation>Haga clic en un archivo arriba: así ve este programa su archivo</translation>
    </message>
    <message>
        <source>A change was cut off when Quillset was ended last time:<byte value="xd"/><byte value="xd"/></source>
        <translation>Un cambio quedó interrumpido cuando Quillset se cerró la última vez:<byte value="xd"/><byte value="xd"/></translation>
    </message>
    <message>
        <source>Add File(s) - Use Ctrl &amp; Shift to select multiple files</source>
        <translation>Añadir archivo(s): use Ctrl y Mayús para elegir varios</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Not added: the name of each of these files cannot be told apart from another&apos;s:<byte value="xd"/>
</source>
        <translation>No añadidos: el nombre de cada uno de estos archivos no se distingue del de otro:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>No files added.</source>
        <translation>No se ha añadido ningún archivo.</translation>
    </message>
    <message>
        <source>This program will change the description fields of PDF files. These description fields can be seen by going into Acrobat and going to File &gt; Properties &gt; Description</source>
        <translation>Este programa cambia los campos de descripción de los archivos PDF. Pueden verse en Acrobat en Archivo &gt; Propiedades &gt; Descripción</translation>
    </message>
    <message>
        <source>This program will not change description fields that can not be manually changed when going to Acrobat &gt; File &gt; Properties &gt; Description</source>
        <translation>Este programa no cambia los campos de descripción que no pueden cambiarse a mano en Acrobat &gt; Archivo &gt; Propiedades &gt; Descripción</translation>
    </message>
    <message>
        <source>When description fields can not be manually changed in Acrobat, it means that they are locked and can never be changed even with this program.</source>
        <translation>Si los campos de descripción no pueden cambiarse a mano en Acrobat, están bloqueados y no pueden cambiarse nunca, ni siquiera con este programa.</translation>
    </message>
    <message>
        <source>Questions? Please contact Team Ravelock at </source>
        <translation>¿Preguntas? Póngase en contacto con el equipo de Ravelock en </translation>
    </message>
    <message>
        <source>Enter file extension to load:<byte value="xd"/><byte value="xd"/>(* for all files, txt for all txt files, doc for all doc files, etc.)</source>
        <translation>Extensión de los archivos que cargar:<byte value="xd"/><byte value="xd"/>(* para todos los archivos, txt para todos los txt, doc para todos los doc, etc.)</translation>
    </message>
    <message>
        <source>Please select folder:</source>
        <translation>Seleccione una carpeta:</translation>
    </message>
    <message>
        <source>The sample files cannot be copied to a folder of your own, so none was added:<byte value="xd"/>
</source>
        <translation>Los archivos de ejemplo no pueden copiarse a una carpeta propia, así que no se añadió ninguno:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Would you like this software to open the folder where these sample files are stored (so that you can view them before working with them)?</source>
        <translation>¿Desea que este programa abra la carpeta donde están los archivos de ejemplo (para verlos antes de trabajar con ellos)?</translation>
    </message>
    <message>
        <source>PDF files to change</source>
        <translation>Archivos PDF que cambiar</translation>
    </message>
    <message>
        <source>Add files with the buttons below or by dropping them here. The arrow keys move through the list and show the fields of the file below; Enter reads a locked file with its password; Delete removes the selected files.</source>
        <translation>Añada archivos con los botones de abajo o soltándolos aquí. Las flechas recorren la lista y muestran abajo los campos del archivo; Intro lee un archivo bloqueado con su contraseña; Supr quita los archivos seleccionados.</translation>
    </message>
    <message>
        <source>Fields of the selected file</source>
        <translation>Campos del archivo seleccionado</translation>
    </message>
    <message>
        <source>The document fields of the file selected above, as this program reads them. The arrow keys scroll it sideways.</source>
        <translation>Los campos del documento del archivo seleccionado arriba, tal como los lee este programa. Las flechas desplazan la vista hacia los lados.</translation>
    </message>
    <message>
        <source>Point at a row to read it alone.</source>
        <translation>Señale una fila para leerla sola.</translation>
    </message>
    <message>
        <source>No program to open folders was found. The sample files are in:<byte value="xd"/>
%1</source>
        <translation>No se encontró ningún programa para abrir carpetas. Los archivos de ejemplo están en:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>&amp;Add PDF File(s)</source>
        <translation>Añadir &amp;archivo(s) PDF</translation>
    </message>
    <message>
        <source>Add All PDF File(s) In &amp;Folder</source>
        <translation>Añadir todos los PDF de una &amp;carpeta</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>&amp;Vaciar la lista</translation>
    </message>
    <message>
        <source>&amp;Load Sample/Example Files</source>
        <translation>Cargar archivos de &amp;ejemplo</translation>
    </message>
    <message>
        <source>&amp;Prompt for password because PDF files are password protected</source>
        <translation>&amp;Pedir contraseña porque los archivos PDF están protegidos</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Siguiente</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Change to:</source>
        <translation>Cambiar a:</translation>
    </message>
    <message>
        <source>Do not change</source>
        <translation>No cambiar</translation>
    </message>
    <message>
        <source>Acrobat 7.0 and lower only</source>
        <translation>Solo Acrobat 7.0 y anteriores</translation>
    </message>
    <message>
        <source>not a date</source>
        <translation>no es una fecha</translation>
    </message>
    <message>
        <source>The PDF date written</source>
        <translation>La fecha PDF que se escribe</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; cannot be read as a date: %3.<byte value="xd"/>
<byte value="xd"/>
No file was changed. Type a date such as %4.</source>
        <translation>%1: «%2» no puede leerse como fecha: %3.<byte value="xd"/>
<byte value="xd"/>
No se cambió ningún archivo. Escriba una fecha como %4.</translation>
    </message>
    <message>
        <source>Progress of the change</source>
        <translation>Progreso del cambio</translation>
    </message>
    <message>
        <source>Creation Date written</source>
        <translation>Fecha de creación que se escribe</translation>
    </message>
    <message>
        <source>The PDF date written for what is typed as the creation date</source>
        <translation>La fecha PDF que se escribe para lo indicado como fecha de creación</translation>
    </message>
    <message>
        <source>Modified Date written</source>
        <translation>Fecha de modificación que se escribe</translation>
    </message>
    <message>
        <source>The PDF date written for what is typed as the modified date</source>
        <translation>La fecha PDF que se escribe para lo indicado como fecha de modificación</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Deteniendo...</translation>
    </message>
    <message>
        <source>No field is set to change. Rewrite the files anyway?<byte value="xd"/>
<byte value="xd"/>
Every field keeps its value; only old copies of the fields, left hidden in a file by its earlier saves, are wiped.</source>
        <translation>No hay ningún campo que cambiar. ¿Reescribir los archivos de todos modos?<byte value="xd"/>
<byte value="xd"/>
Cada campo conserva su valor; solo se borran las copias antiguas de los campos que guardados anteriores dejaron ocultas en el archivo.</translation>
    </message>
    <message>
        <source>&amp;Start Changing</source>
        <translation>&amp;Empezar a cambiar</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Detener</translation>
    </message>
    <message>
        <source>&amp;Keep only these in the list</source>
        <translation>Dejar &amp;solo estos en la lista</translation>
    </message>
    <message>
        <source>Keep the &amp;whole list</source>
        <translation>Mantener &amp;toda la lista</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Título</translation>
    </message>
    <message>
        <source>Use file&amp;name</source>
        <translation>Usar el &amp;nombre de archivo</translation>
    </message>
    <message>
        <source>S&amp;ubject</source>
        <translation>A&amp;sunto</translation>
    </message>
    <message>
        <source>&amp;Author</source>
        <translation>&amp;Autor</translation>
    </message>
    <message>
        <source>&amp;Keywords</source>
        <translation>&amp;Palabras clave</translation>
    </message>
    <message>
        <source>&amp;Creator</source>
        <translation>&amp;Creador</translation>
    </message>
    <message>
        <source>&amp;Producer</source>
        <translation>Pr&amp;oductor</translation>
    </message>
    <message>
        <source>Creation &amp;Date</source>
        <translation>&amp;Fecha de creación</translation>
    </message>
    <message>
        <source>&amp;Modified Date</source>
        <translation>Fecha de &amp;modificación</translation>
    </message>
    <message>
        <source>&amp;Remove all other metadata</source>
        <translation>&amp;Quitar todos los demás metadatos</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; At&amp;rás</translation>
    </message>
</context>
<context>
    <name>MakeReadable</name>
    <message>
        <source>The new %1 of every listed file</source>
        <translation>%1: nuevo valor para cada archivo de la lista</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>Done.</source>
        <translation>Listo.</translation>
    </message>
    <message>
        <source>1 changed file was signed: its signature no longer holds.</source>
        <translation>1 archivo cambiado estaba firmado: su firma ya no es válida.</translation>
    </message>
    <message>
        <source>%1 changed files were signed: their signatures no longer hold.</source>
        <translation>%1 archivos cambiados estaban firmados: sus firmas ya no son válidas.</translation>
    </message>
    <message>
        <source>Not begun: the run was stopped</source>
        <translation>Sin empezar: se detuvo la ejecución</translation>
    </message>
    <message>
        <source>A password is needed, or the one given is wrong</source>
        <translation>Se necesita una contraseña, o la indicada es incorrecta</translation>
    </message>
    <message>
        <source>The folder cannot be written</source>
        <translation>No se puede escribir en la carpeta</translation>
    </message>
    <message>
        <source>The file belongs to another user or cannot be written</source>
        <translation>El archivo es de otro usuario o no se puede escribir</translation>
    </message>
    <message>
        <source>Not a PDF, or damaged</source>
        <translation>No es un PDF o está dañado</translation>
    </message>
    <message>
        <source>Gone: deleted or moved since it was listed</source>
        <translation>No está: se borró o se movió después de añadirlo a la lista</translation>
    </message>
    <message>
        <source>Changed by another program during the run, so left as it is now</source>
        <translation>Otro programa lo cambió durante la ejecución, así que se deja como está</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 archivo</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 archivos</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Detenido.</translation>
    </message>
    <message>
        <source>%1 changed</source>
        <translation>%1 cambiado(s)</translation>
    </message>
    <message>
        <source>, %1 not changed</source>
        <translation>, %1 sin cambiar</translation>
    </message>
    <message>
        <source>, %1 not begun</source>
        <translation>, %1 sin empezar</translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <source>Hide this at next startup</source>
        <translation>No mostrar en el próximo inicio</translation>
    </message>
</context>
<context>
    <name>TypedDate</name>
    <message>
        <source>now</source>
        <translation>ahora</translation>
    </message>
    <message>
        <source>today</source>
        <translation>hoy</translation>
    </message>
</context>
</TS>
