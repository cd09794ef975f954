#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the finished translations below into the .ts files lupdate made; a text not listed
# here (or listed as None) stays unfinished, so the English shows.
#   translations/fill.py   (after `cmake --build build --target update_translations`)
import html
import pathlib
import re

LANGS = ["de", "fr", "es", "pt_BR", "zh_CN"]
CR = "\r"
T = {
# ---- Form1
"&Help": ["&Hilfe", "&Aide", "Ay&uda", "Aj&uda", "帮助(&H)"],
"Drag and drop files here. Double-click item to remove it. Point at an item to see its full name.": [
    "Dateien hierher ziehen. Doppelklick auf einen Eintrag entfernt ihn. Zeigen Sie auf einen Eintrag, um den vollen Namen zu sehen.",
    "Glissez-déposez des fichiers ici. Double-cliquez sur un élément pour le retirer. Pointez un élément pour voir son nom complet.",
    "Arrastre y suelte archivos aquí. Haga doble clic en un elemento para quitarlo. Señale un elemento para ver su nombre completo.",
    "Arraste e solte arquivos aqui. Clique duas vezes em um item para removê-lo. Aponte para um item para ver o nome completo.",
    "将文件拖放到此处。双击项目可将其移除。指向项目可查看其完整名称。"],
"&Add PDF File(s)": ["PDF-&Datei(en) hinzufügen", "Ajouter des &fichiers PDF", "Añadir &archivo(s) PDF", "&Adicionar arquivo(s) PDF", "添加 PDF 文件(&A)"],
"Add All PDF File(s) In &Folder": ["Alle PDF-Dateien eines &Ordners hinzufügen", "Ajouter tous les PDF d’un &dossier", "Añadir todos los PDF de una &carpeta", "Adicionar todos os PDFs da &pasta", "添加文件夹中的所有 PDF 文件(&F)"],
"&Clear List": ["Liste &leeren", "&Vider la liste", "&Vaciar la lista", "&Limpar lista", "清空列表(&C)"],
"&Load Sample/Example Files": ["&Beispieldateien laden", "Charger les fichiers d’&exemple", "Cargar archivos de &ejemplo", "Carregar arquivos de &exemplo", "加载示例文件(&L)"],
"Option": ["Option", "Option", "Opción", "Opção", "选项"],
"&Prompt for password because PDF files are password protected": ["Nach &Kennwort fragen, weil PDF-Dateien kennwortgeschützt sind", "Demander le mot de &passe, car les fichiers PDF sont protégés", "&Pedir contraseña porque los archivos PDF están protegidos", "Pedir &senha porque os arquivos PDF são protegidos por senha", "PDF 文件受密码保护，需提示输入密码(&P)"],
"Move bar to right and out of window to reveal full names.": [
    "Leiste nach rechts über den Fensterrand schieben, um ganze Namen zu sehen.",
    "Déplacez la barre vers la droite, hors de la fenêtre, pour voir les noms complets.",
    "Mueva la barra a la derecha, fuera de la ventana, para ver los nombres completos.",
    "Mova a barra para a direita, para fora da janela, para ver os nomes completos.",
    "将分隔条向右拖出窗口可显示完整名称。"],
"&Next": ["&Weiter", "&Suivant", "&Siguiente", "A&vançar", "下一步(&N)"],
"PDF File(s)": ["PDF-Datei(en)", "Fichiers PDF", "Archivo(s) PDF", "Arquivo(s) PDF", "PDF 文件"],
"Click on file above - This is how your file appears to this software": [
    "Datei oben anklicken – so sieht diese Software Ihre Datei",
    "Cliquez sur un fichier ci-dessus – voici comment ce logiciel voit votre fichier",
    "Haga clic en un archivo arriba: así ve este programa su archivo",
    "Clique em um arquivo acima – é assim que este programa vê o seu arquivo",
    "单击上方的文件 - 这是本软件所见的文件内容"],
"A change was cut off when Quillset was ended last time:\r\r": [
    "Eine Änderung wurde abgebrochen, als Quillset zuletzt beendet wurde:\r\r",
    "Une modification a été interrompue lors de la dernière fermeture de Quillset :\r\r",
    "Un cambio quedó interrumpido cuando Quillset se cerró la última vez:\r\r",
    "Uma alteração foi interrompida quando o Quillset foi encerrado da última vez:\r\r",
    "上次结束 Quillset 时有一项更改被中断：\r\r"],
"Add File(s) - Use Ctrl & Shift to select multiple files": [
    "Datei(en) hinzufügen – mit Strg und Umschalt mehrere Dateien wählen",
    "Ajouter des fichiers – Ctrl et Maj pour en choisir plusieurs",
    "Añadir archivo(s): use Ctrl y Mayús para elegir varios",
    "Adicionar arquivo(s) – use Ctrl e Shift para selecionar vários",
    "添加文件 - 使用 Ctrl 和 Shift 选择多个文件"],
"PDF Files (*.pdf)": ["PDF-Dateien (*.pdf)", "Fichiers PDF (*.pdf)", "Archivos PDF (*.pdf)", "Arquivos PDF (*.pdf)", "PDF 文件 (*.pdf)"],
"Not added: the name of each of these files cannot be told apart from another's:\r\n": [
    "Nicht hinzugefügt: Der Name jeder dieser Dateien ist von einem anderen nicht zu unterscheiden:\r\n",
    "Non ajoutés : le nom de chacun de ces fichiers ne se distingue pas d’un autre :\r\n",
    "No añadidos: el nombre de cada uno de estos archivos no se distingue del de otro:\r\n",
    "Não adicionados: o nome de cada um destes arquivos não se distingue do de outro:\r\n",
    "未添加：以下每个文件的名称都无法与另一个文件的名称区分：\r\n"],
"No files added.": ["Keine Dateien hinzugefügt.", "Aucun fichier ajouté.", "No se ha añadido ningún archivo.", "Nenhum arquivo adicionado.", "未添加文件。"],
"This program will change the description fields of PDF files. These description fields can be seen by going into Acrobat and going to File > Properties > Description": [
    "Dieses Programm ändert die Beschreibungsfelder von PDF-Dateien. Sie sind in Acrobat unter Datei > Eigenschaften > Beschreibung zu sehen",
    "Ce programme modifie les champs de description des fichiers PDF. On peut les voir dans Acrobat sous Fichier > Propriétés > Description",
    "Este programa cambia los campos de descripción de los archivos PDF. Pueden verse en Acrobat en Archivo > Propiedades > Descripción",
    "Este programa altera os campos de descrição de arquivos PDF. Eles podem ser vistos no Acrobat em Arquivo > Propriedades > Descrição",
    "本程序会更改 PDF 文件的描述字段。可在 Acrobat 中通过“文件 > 属性 > 描述”查看这些字段"],
"This program will not change description fields that can not be manually changed when going to Acrobat > File > Properties > Description": [
    "Dieses Programm ändert keine Beschreibungsfelder, die sich in Acrobat unter Datei > Eigenschaften > Beschreibung nicht von Hand ändern lassen",
    "Ce programme ne modifie pas les champs de description qu’on ne peut pas modifier à la main dans Acrobat > Fichier > Propriétés > Description",
    "Este programa no cambia los campos de descripción que no pueden cambiarse a mano en Acrobat > Archivo > Propiedades > Descripción",
    "Este programa não altera campos de descrição que não podem ser alterados manualmente em Acrobat > Arquivo > Propriedades > Descrição",
    "在 Acrobat 的“文件 > 属性 > 描述”中无法手动更改的描述字段，本程序也不会更改"],
"When description fields can not be manually changed in Acrobat, it means that they are locked and can never be changed even with this program.": [
    "Lassen sich Beschreibungsfelder in Acrobat nicht von Hand ändern, sind sie gesperrt und können auch mit diesem Programm nie geändert werden.",
    "Si les champs de description ne peuvent pas être modifiés à la main dans Acrobat, ils sont verrouillés et ne peuvent jamais être modifiés, même avec ce programme.",
    "Si los campos de descripción no pueden cambiarse a mano en Acrobat, están bloqueados y no pueden cambiarse nunca, ni siquiera con este programa.",
    "Quando os campos de descrição não podem ser alterados manualmente no Acrobat, eles estão bloqueados e nunca podem ser alterados, nem mesmo com este programa.",
    "如果在 Acrobat 中无法手动更改描述字段，说明这些字段已被锁定，即使用本程序也永远无法更改。"],
"Questions? Please contact Team Ravelock at ": [
    "Fragen? Wenden Sie sich an das Team Ravelock unter ",
    "Des questions ? Contactez l’équipe Ravelock à l’adresse ",
    "¿Preguntas? Póngase en contacto con el equipo de Ravelock en ",
    "Dúvidas? Entre em contato com a equipe Ravelock em ",
    "有问题？请联系 Ravelock 团队："],
"Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc files, etc.)": [
    "Dateiendung der zu ladenden Dateien:\r\r(* für alle Dateien, txt für alle txt-Dateien, doc für alle doc-Dateien usw.)",
    "Extension des fichiers à charger :\r\r(* pour tous les fichiers, txt pour tous les fichiers txt, doc pour tous les fichiers doc, etc.)",
    "Extensión de los archivos que cargar:\r\r(* para todos los archivos, txt para todos los txt, doc para todos los doc, etc.)",
    "Extensão dos arquivos a carregar:\r\r(* para todos os arquivos, txt para todos os txt, doc para todos os doc etc.)",
    "输入要加载的文件扩展名：\r\r（* 表示所有文件，txt 表示所有 txt 文件，doc 表示所有 doc 文件，依此类推）"],
"Please select folder:": ["Bitte Ordner wählen:", "Veuillez choisir un dossier :", "Seleccione una carpeta:", "Selecione a pasta:", "请选择文件夹："],
"The sample files cannot be copied to a folder of your own, so none was added:\r\n": [
    "Die Beispieldateien lassen sich in keinen eigenen Ordner kopieren, daher wurde keine hinzugefügt:\r\n",
    "Les fichiers d’exemple ne peuvent pas être copiés dans un dossier à vous ; aucun n’a été ajouté :\r\n",
    "Los archivos de ejemplo no pueden copiarse a una carpeta propia, así que no se añadió ninguno:\r\n",
    "Os arquivos de exemplo não podem ser copiados para uma pasta sua, então nenhum foi adicionado:\r\n",
    "无法将示例文件复制到您自己的文件夹，因此未添加任何文件：\r\n"],
"Would you like this software to open the folder where these sample files are stored (so that you can view them before working with them)?": [
    "Soll diese Software den Ordner mit den Beispieldateien öffnen (damit Sie sie ansehen können, bevor Sie mit ihnen arbeiten)?",
    "Voulez-vous que ce logiciel ouvre le dossier des fichiers d’exemple (pour les consulter avant de les utiliser) ?",
    "¿Desea que este programa abra la carpeta donde están los archivos de ejemplo (para verlos antes de trabajar con ellos)?",
    "Deseja que este programa abra a pasta onde estão os arquivos de exemplo (para vê-los antes de trabalhar com eles)?",
    "是否让本软件打开存放这些示例文件的文件夹（以便在处理之前先查看它们）？"],
"PDF files to change": ["Zu ändernde PDF-Dateien", "Fichiers PDF à modifier", "Archivos PDF que cambiar", "Arquivos PDF a alterar", "要更改的 PDF 文件"],
"Fields of the selected file": ["Felder der gewählten Datei", "Champs du fichier choisi", "Campos del archivo seleccionado", "Campos do arquivo selecionado", "所选文件的字段"],
# ---- Form2
"Change to:": ["Ändern in:", "Remplacer par :", "Cambiar a:", "Alterar para:", "更改为："],
"Do not change": ["Nicht ändern", "Ne pas modifier", "No cambiar", "Não alterar", "不更改"],
"&Title": ["&Titel", "&Titre", "&Título", "&Título", "标题(&T)"],
"Use file&name": ["Dateinamen &verwenden", "Utiliser le &nom du fichier", "Usar el &nombre de archivo", "&Nome do arquivo", "使用文件名(&N)"],
"S&ubject": ["T&hema", "&Sujet", "A&sunto", "A&ssunto", "主题(&U)"],
"&Author": ["&Autor", "&Auteur", "&Autor", "&Autor", "作者(&A)"],
"&Keywords": ["&Stichwörter", "&Mots-clés", "&Palabras clave", "Palavras-c&have", "关键词(&K)"],
"Acrobat 7.0 and lower only": ["Nur Acrobat 7.0 und älter", "Acrobat 7.0 et antérieurs seulement", "Solo Acrobat 7.0 y anteriores", "Somente Acrobat 7.0 e anteriores", "仅限 Acrobat 7.0 及更低版本"],
"&Creator": ["&Ersteller", "&Créateur", "&Creador", "&Criador", "创建程序(&C)"],
"&Producer": ["Erzeu&ger", "Prod&ucteur", "Pr&oductor", "Pr&odutor", "PDF 生成器(&P)"],
"Creation &Date": ["Erstellungs&datum", "&Date de création", "&Fecha de creación", "&Data de criação", "创建日期(&D)"],
"&Modified Date": ["Ä&nderungsdatum", "Date de m&odification", "Fecha de &modificación", "Data de &modificação", "修改日期(&M)"],
"&Remove all other metadata": ["Alle anderen &Metadaten entfernen", "Supp&rimer toutes les autres métadonnées", "&Quitar todos los demás metadatos", "&Remover todos os outros metadados", "删除所有其他元数据(&R)"],
"< &Back": ["< &Zurück", "< &Précédent", "< At&rás", "< &Voltar", "< 上一步(&B)"],
"&Start Changing": ["Ändern &beginnen", "&Lancer la modification", "&Empezar a cambiar", "&Iniciar alteração", "开始更改(&S)"],
"not a date": ["kein Datum", "pas une date", "no es una fecha", "não é uma data", "不是日期"],
"The PDF date written": ["Das geschriebene PDF-Datum", "La date PDF écrite", "La fecha PDF que se escribe", "A data PDF gravada", "写入的 PDF 日期"],
"%1: \"%2\" cannot be read as a date: %3.\r\n\r\nNo file was changed. Type a date such as %4.": [
    "%1: „%2“ ist nicht als Datum lesbar: %3.\r\n\r\nKeine Datei wurde geändert. Geben Sie ein Datum ein wie %4.",
    "%1 : « %2 » ne peut pas être lu comme une date : %3.\r\n\r\nAucun fichier n’a été modifié. Tapez une date comme %4.",
    "%1: «%2» no puede leerse como fecha: %3.\r\n\r\nNo se cambió ningún archivo. Escriba una fecha como %4.",
    "%1: \"%2\" não pode ser lido como data: %3.\r\n\r\nNenhum arquivo foi alterado. Digite uma data como %4.",
    "%1：“%2”无法识别为日期：%3。\r\n\r\n没有更改任何文件。请输入日期，例如 %4。"],
"No field is set to change. Rewrite the files anyway? Their earlier values are erased.": [
    "Kein Feld soll geändert werden. Die Dateien trotzdem neu schreiben? Ihre früheren Werte werden gelöscht.",
    "Aucun champ n’est à modifier. Réécrire quand même les fichiers ? Leurs anciennes valeurs seront effacées.",
    "No hay ningún campo que cambiar. ¿Reescribir los archivos de todos modos? Sus valores anteriores se borran.",
    "Nenhum campo está marcado para alteração. Regravar os arquivos mesmo assim? Os valores anteriores serão apagados.",
    "没有设置要更改的字段。仍要重写这些文件吗？其原有的值将被清除。"],
"&Keep only these in the list": ["Nur &diese in der Liste behalten", "Ne garder que &ceux-ci dans la liste", "Dejar &solo estos en la lista", "Manter só &estes na lista", "列表中只保留这些(&K)"],
"Keep the &whole list": ["&Ganze Liste behalten", "Garder toute la &liste", "Mantener &toda la lista", "Manter a lista &inteira", "保留整个列表(&W)"],
"Progress of the change": ["Fortschritt der Änderung", "Avancement de la modification", "Progreso del cambio", "Progresso da alteração", "更改进度"],
"Creation Date written": ["Geschriebenes Erstellungsdatum", "Date de création écrite", "Fecha de creación que se escribe", "Data de criação gravada", "写入的创建日期"],
"Modified Date written": ["Geschriebenes Änderungsdatum", "Date de modification écrite", "Fecha de modificación que se escribe", "Data de modificação gravada", "写入的修改日期"],
# ---- boxes and the rest
"Enter password for file (%1): \r\nNote: Leave this box blank if file is not password protected": [
    "Kennwort für die Datei (%1): \r\nHinweis: Leer lassen, wenn die Datei nicht kennwortgeschützt ist",
    "Mot de passe du fichier (%1) : \r\nRemarque : laissez vide si le fichier n’est pas protégé",
    "Contraseña del archivo (%1): \r\nNota: déjelo en blanco si el archivo no está protegido",
    "Senha do arquivo (%1): \r\nObservação: deixe em branco se o arquivo não for protegido por senha",
    "输入文件 (%1) 的密码：\r\n注意：如果文件没有密码保护，请留空"],
"Input Password": ["Kennwort eingeben", "Saisir le mot de passe", "Introducir contraseña", "Digitar senha", "输入密码"],
"Files not changed": ["Nicht geänderte Dateien", "Fichiers non modifiés", "Archivos no cambiados", "Arquivos não alterados", "未更改的文件"],
"at line %1": ["in Zeile %1", "à la ligne %1", "en la línea %1", "na linha %1", "第 %1 行"],
"Please email screenshot of this message to %1": [
    "Bitte senden Sie ein Bildschirmfoto dieser Meldung an %1",
    "Veuillez envoyer une capture d’écran de ce message à %1",
    "Envíe una captura de pantalla de este mensaje a %1",
    "Envie uma captura de tela desta mensagem para %1",
    "请将此消息的屏幕截图通过电子邮件发送至 %1"],
"Application Error": ["Anwendungsfehler", "Erreur de l’application", "Error de la aplicación", "Erro do aplicativo", "应用程序错误"],
"Done.": ["Fertig.", "Terminé.", "Listo.", "Concluído.", "完成。"],
"1 of %1 files was not changed:": ["1 von %1 Dateien wurde nicht geändert:", "1 fichier sur %1 n’a pas été modifié :", "1 de %1 archivos no se cambió:", "1 de %1 arquivos não foi alterado:", "%1 个文件中有 1 个未更改："],
"%1 of %2 files were not changed:": ["%1 von %2 Dateien wurden nicht geändert:", "%1 fichiers sur %2 n’ont pas été modifiés :", "%1 de %2 archivos no se cambiaron:", "%1 de %2 arquivos não foram alterados:", "%2 个文件中有 %1 个未更改："],
"and %1 more": ["und %1 weitere", "et %1 autres", "y %1 más", "e mais %1", "以及另外 %1 个"],
"1 changed file was signed: its signature no longer holds.": [
    "1 geänderte Datei war signiert: Ihre Signatur ist nicht mehr gültig.",
    "1 fichier modifié était signé : sa signature n’est plus valable.",
    "1 archivo cambiado estaba firmado: su firma ya no es válida.",
    "1 arquivo alterado estava assinado: a assinatura não é mais válida.",
    "1 个已更改的文件带有签名：其签名已不再有效。"],
"%1 changed files were signed: their signatures no longer hold.": [
    "%1 geänderte Dateien waren signiert: Ihre Signaturen sind nicht mehr gültig.",
    "%1 fichiers modifiés étaient signés : leurs signatures ne sont plus valables.",
    "%1 archivos cambiados estaban firmados: sus firmas ya no son válidas.",
    "%1 arquivos alterados estavam assinados: as assinaturas não são mais válidas.",
    "%1 个已更改的文件带有签名：其签名已不再有效。"],
"Hide this at next startup": ["Beim nächsten Start nicht mehr zeigen", "Ne plus afficher au prochain démarrage", "No mostrar en el próximo inicio", "Não mostrar na próxima inicialização", "下次启动时不再显示"],
"Subject: ": ["Thema: ", "Sujet : ", "Asunto: ", "Assunto: ", "主题："],
"Keywords: ": ["Stichwörter: ", "Mots-clés : ", "Palabras clave: ", "Palavras-chave: ", "关键词："],
"Modified Date: ": ["Änderungsdatum: ", "Date de modification : ", "Fecha de modificación: ", "Data de modificação: ", "修改日期："],
"Created Date: ": ["Erstellungsdatum: ", "Date de création : ", "Fecha de creación: ", "Data de criação: ", "创建日期："],
"Gone: the file was deleted or moved since it was listed": [
    "Fehlt: Die Datei wurde gelöscht oder verschoben, seit sie aufgelistet wurde",
    "Disparu : le fichier a été supprimé ou déplacé depuis son ajout à la liste",
    "No está: el archivo se borró o se movió después de añadirlo a la lista",
    "Sumiu: o arquivo foi excluído ou movido depois de entrar na lista",
    "已不存在：该文件在列出后已被删除或移动"],
"Password protected: tick the password option and click again": [
    "Kennwortgeschützt: Kennwort-Option ankreuzen und erneut klicken",
    "Protégé par mot de passe : cochez l’option du mot de passe et cliquez à nouveau",
    "Protegido con contraseña: marque la opción de contraseña y vuelva a hacer clic",
    "Protegido por senha: marque a opção de senha e clique novamente",
    "受密码保护：请勾选密码选项后再次单击"],
"Password protected: click the file to enter its password": [
    "Kennwortgeschützt: Datei anklicken, um ihr Kennwort einzugeben",
    "Protégé par mot de passe : cliquez sur le fichier pour saisir son mot de passe",
    "Protegido con contraseña: haga clic en el archivo para introducir su contraseña",
    "Protegido por senha: clique no arquivo para digitar a senha",
    "受密码保护：单击该文件以输入其密码"],
"Cannot be read: ": ["Nicht lesbar: ", "Illisible : ", "No se puede leer: ", "Não pode ser lido: ", "无法读取："],
"PDF Creation Date": ["PDF-Erstellungsdatum", "Date de création du PDF", "Fecha de creación del PDF", "Data de criação do PDF", "PDF 创建日期"],
"PDF Modified Date": ["PDF-Änderungsdatum", "Date de modification du PDF", "Fecha de modificación del PDF", "Data de modificação do PDF", "PDF 修改日期"],
"not a date: %1": ["kein Datum: %1", "pas une date : %1", "no es una fecha: %1", "não é uma data: %1", "不是日期：%1"],
"now": ["jetzt", "maintenant", "ahora", "agora", "现在"],
"today": ["heute", "aujourd’hui", "hoy", "hoje", "今天"],
# ---- quillset-cli
"no file given": ["keine Datei angegeben", "aucun fichier indiqué", "no se indicó ningún archivo", "nenhum arquivo informado", "未指定文件"],
"no sheet given": ["keine Tabelle angegeben", "aucune feuille indiquée", "no se indicó ninguna hoja", "nenhuma planilha informada", "未指定表格"],
"import reads one sheet": ["import liest genau eine Tabelle", "import lit une seule feuille", "import lee una sola hoja", "import lê uma única planilha", "import 只读取一个表格"],
"unknown command \"%1\"; quillset-cli --help lists them": [
    "unbekannter Befehl „%1“; quillset-cli --help listet die Befehle auf",
    "commande inconnue « %1 » ; quillset-cli --help les énumère",
    "orden desconocida «%1»; quillset-cli --help las enumera",
    "comando desconhecido \"%1\"; quillset-cli --help lista os comandos",
    "未知命令“%1”；quillset-cli --help 会列出所有命令"],
"%1 changed, %2 not changed\n": ["%1 geändert, %2 nicht geändert\n", "%1 modifiés, %2 non modifiés\n", "%1 cambiados, %2 sin cambiar\n", "%1 alterados, %2 não alterados\n", "已更改 %1 个，未更改 %2 个\n"],
"%1 changed, %2 with nothing to change, %3 not changed\n": ["%1 geändert, bei %2 nichts zu ändern, %3 nicht geändert\n", "%1 modifiés, %2 sans rien à modifier, %3 non modifiés\n", "%1 cambiados, %2 sin nada que cambiar, %3 sin cambiar\n", "%1 alterados, %2 sem nada a alterar, %3 não alterados\n", "已更改 %1 个，%2 个无需更改，未更改 %3 个\n"],
": no SourceFile column": [": keine Spalte SourceFile", " : aucune colonne SourceFile", ": no hay columna SourceFile", ": nenhuma coluna SourceFile", "：没有 SourceFile 列"],
"quillset-cli: columns ignored: ": ["quillset-cli: ignorierte Spalten: ", "quillset-cli : colonnes ignorées : ", "quillset-cli: columnas ignoradas: ", "quillset-cli: colunas ignoradas: ", "quillset-cli：已忽略的列："],
"%1: row %2 has no SourceFile": ["%1: Zeile %2 hat keine SourceFile", "%1 : la ligne %2 n’a pas de SourceFile", "%1: la fila %2 no tiene SourceFile", "%1: a linha %2 não tem SourceFile", "%1：第 %2 行没有 SourceFile"],
"--%1 wants a whole number of at least 1, not \"%2\"": ["--%1 verlangt eine ganze Zahl ab 1, nicht „%2“", "--%1 demande un nombre entier d’au moins 1, pas « %2 »", "--%1 requiere un número entero de al menos 1, no «%2»", "--%1 exige um número inteiro de no mínimo 1, não \"%2\"", "--%1 需要不小于 1 的整数，而不是“%2”"],
"One JSON object per file.": ["Ein JSON-Objekt je Datei.", "Un objet JSON par fichier.", "Un objeto JSON por archivo.", "Um objeto JSON por arquivo.", "每个文件一个 JSON 对象。"],
"A JSON report instead of the summary.": ["Ein JSON-Bericht statt der Zusammenfassung.", "Un rapport JSON au lieu du résumé.", "Un informe JSON en lugar del resumen.", "Um relatório JSON em vez do resumo.", "以 JSON 报告代替摘要。"],
"The password for encrypted files: the file's first line.": ["Das Kennwort für verschlüsselte Dateien: die erste Zeile der Datei.", "Le mot de passe des fichiers chiffrés : la première ligne du fichier.", "La contraseña de los archivos cifrados: la primera línea del archivo.", "A senha dos arquivos criptografados: a primeira linha do arquivo.", "加密文件的密码：该文件的第一行。"],
"Asks for the password on the terminal, without echo.": ["Fragt im Terminal nach dem Kennwort, ohne es anzuzeigen.", "Demande le mot de passe dans le terminal, sans l’afficher.", "Pide la contraseña en el terminal, sin mostrarla.", "Pede a senha no terminal, sem exibi-la.", "在终端中询问密码，不回显。"],
"The extension of the files taken from folders (default pdf; * for every file).": ["Die Endung der Dateien, die aus Ordnern genommen werden (Vorgabe pdf; * für jede Datei).", "L’extension des fichiers pris dans les dossiers (pdf par défaut ; * pour tous les fichiers).", "La extensión de los archivos tomados de las carpetas (pdf por omisión; * para todos).", "A extensão dos arquivos tomados das pastas (padrão pdf; * para todos os arquivos).", "从文件夹中选取的文件的扩展名（默认为 pdf；* 表示所有文件）。"],
"Prints each field's old and new value; changes nothing.": ["Gibt den alten und den neuen Wert jedes Felds aus; ändert nichts.", "Affiche l’ancienne et la nouvelle valeur de chaque champ ; ne modifie rien.", "Muestra el valor antiguo y el nuevo de cada campo; no cambia nada.", "Mostra o valor antigo e o novo de cada campo; não altera nada.", "显示每个字段的旧值和新值；不做任何更改。"],
"At most N files at once (default: twice the number of cores; one per core for a toolkit other than Quillset's own).": ["Höchstens N Dateien gleichzeitig (Vorgabe: doppelt so viele, wie es Kerne gibt; eine je Kern für ein anderes Werkzeug als Quillsets eigenes).", "Au plus N fichiers à la fois (par défaut : deux fois le nombre de cœurs ; un par cœur pour une boîte à outils autre que celle de Quillset).", "Como máximo N archivos a la vez (por omisión: el doble del número de núcleos; uno por núcleo para un conjunto de herramientas que no sea el de Quillset).", "No máximo N arquivos ao mesmo tempo (padrão: o dobro do número de núcleos; um por núcleo para um kit de ferramentas que não seja o do Quillset).", "最多同时处理 N 个文件（默认为 CPU 核心数的两倍；若工具包不是 Quillset 自带的，则每个核心一个）。"],
"The title becomes the file's name without its extension.": ["Der Titel wird der Dateiname ohne Endung.", "Le titre devient le nom du fichier sans son extension.", "El título pasa a ser el nombre del archivo sin su extensión.", "O título passa a ser o nome do arquivo sem a extensão.", "标题设为不含扩展名的文件名。"],
"Also removes, for good, every XMP packet, application data, document-information keys other than the eight and comment authors.": ["Entfernt außerdem endgültig jedes XMP-Paket, Anwendungsdaten, andere Schlüssel der Dokumentinformationen als die acht und die Autoren von Kommentaren.", "Supprime aussi, définitivement, tout paquet XMP, les données d’application, les clés d’informations du document autres que les huit et les auteurs des commentaires.", "Quita además, para siempre, todo paquete XMP, los datos de aplicación, las claves de información del documento distintas de las ocho y los autores de los comentarios.", "Remove também, de vez, todo pacote XMP, os dados de aplicativo, as chaves de informações do documento além das oito e os autores de comentários.", "同时永久删除所有 XMP 数据包、应用程序数据、八个字段之外的文档信息键以及注释作者。"],
"--password-file wants a file name": ["--password-file verlangt einen Dateinamen", "--password-file demande un nom de fichier", "--password-file requiere un nombre de archivo", "--password-file exige um nome de arquivo", "--password-file 需要文件名"],
"--password-file and --ask-password exclude each other": ["--password-file und --ask-password schließen einander aus", "--password-file et --ask-password s’excluent mutuellement", "--password-file y --ask-password se excluyen mutuamente", "--password-file e --ask-password são mutuamente exclusivos", "--password-file 与 --ask-password 不能同时使用"],
"--ext wants an extension such as pdf, or *": ["--ext verlangt eine Endung wie pdf oder *", "--ext demande une extension comme pdf, ou *", "--ext requiere una extensión como pdf, o *", "--ext exige uma extensão como pdf, ou *", "--ext 需要扩展名，例如 pdf 或 *"],
"no field to change: give at least one of --title, --subject, --author, --keywords, --creator, --producer, --created, --modified, --title-from-name": ["kein Feld zu ändern: geben Sie mindestens eine dieser Optionen an: --title, --subject, --author, --keywords, --creator, --producer, --created, --modified, --title-from-name", "aucun champ à modifier : donnez au moins une des options --title, --subject, --author, --keywords, --creator, --producer, --created, --modified, --title-from-name", "ningún campo que cambiar: indique al menos una de --title, --subject, --author, --keywords, --creator, --producer, --created, --modified, --title-from-name", "nenhum campo a alterar: informe pelo menos um de --title, --subject, --author, --keywords, --creator, --producer, --created, --modified, --title-from-name", "没有要更改的字段：请至少指定以下选项之一：--title、--subject、--author、--keywords、--creator、--producer、--created、--modified、--title-from-name"],
"Add files with the buttons below or by dropping them here. The arrow keys move through the list and show the fields of the file below; Enter reads a locked file with its password; Delete removes the selected files.": ["Dateien mit den Schaltflächen darunter oder durch Ablegen hier hinzufügen. Die Pfeiltasten bewegen sich durch die Liste und zeigen darunter die Felder der Datei; die Eingabetaste liest eine gesperrte Datei mit ihrem Kennwort; Entf entfernt die gewählten Dateien.", "Ajoutez des fichiers avec les boutons ci-dessous ou en les déposant ici. Les flèches parcourent la liste et affichent en dessous les champs du fichier ; Entrée lit un fichier verrouillé avec son mot de passe ; Suppr retire les fichiers choisis.", "Añada archivos con los botones de abajo o soltándolos aquí. Las flechas recorren la lista y muestran abajo los campos del archivo; Intro lee un archivo bloqueado con su contraseña; Supr quita los archivos seleccionados.", "Adicione arquivos com os botões abaixo ou soltando-os aqui. As setas percorrem a lista e mostram abaixo os campos do arquivo; Enter lê um arquivo bloqueado com a senha; Delete remove os arquivos selecionados.", "使用下方的按钮或将文件拖放到此处来添加文件。方向键在列表中移动，并在下方显示该文件的字段；Enter 键用密码读取受保护的文件；Delete 键移除所选文件。"],
"The document fields of the file selected above, as this program reads them. The arrow keys scroll it sideways.": ["Die Dokumentfelder der oben gewählten Datei, wie dieses Programm sie liest. Die Pfeiltasten verschieben die Ansicht seitwärts.", "Les champs du document du fichier choisi ci-dessus, tels que ce programme les lit. Les flèches font défiler la vue latéralement.", "Los campos del documento del archivo seleccionado arriba, tal como los lee este programa. Las flechas desplazan la vista hacia los lados.", "Os campos do documento do arquivo selecionado acima, como este programa os lê. As setas rolam a vista para os lados.", "上方所选文件的文档字段，即本程序读取到的内容。方向键可左右滚动。"],
"The PDF date written for what is typed as the creation date": ["Das PDF-Datum, das für das eingegebene Erstellungsdatum geschrieben wird", "La date PDF écrite pour ce qui est tapé comme date de création", "La fecha PDF que se escribe para lo indicado como fecha de creación", "A data PDF gravada para o que foi digitado como data de criação", "根据输入的创建日期写入的 PDF 日期"],
"The PDF date written for what is typed as the modified date": ["Das PDF-Datum, das für das eingegebene Änderungsdatum geschrieben wird", "La date PDF écrite pour ce qui est tapé comme date de modification", "La fecha PDF que se escribe para lo indicado como fecha de modificación", "A data PDF gravada para o que foi digitado como data de modificação", "根据输入的修改日期写入的 PDF 日期"],
"The new %1 of every listed file": ["%1: neuer Wert für jede aufgelistete Datei", "%1 : nouvelle valeur pour chaque fichier de la liste", "%1: nuevo valor para cada archivo de la lista", "%1: novo valor para cada arquivo da lista", "%1：每个列出文件的新值"],
"--ask-password needs a terminal": ["--ask-password braucht ein Terminal", "--ask-password demande un terminal", "--ask-password necesita un terminal", "--ask-password precisa de um terminal", "--ask-password 需要终端"],
"Usage: quillset-cli COMMAND [OPTIONS] ...\nChanges the document-information fields of many PDF files, as Quillset's window does.\n\nCommands:\n  show FILE...                     print each file's fields as stored\n  change [FIELDS] FILE|FOLDER|-... change the fields of files, folders, listed paths\n  export FILE|FOLDER|-...          print the fields as CSV (ExifTool's column names)\n  import SHEET.csv                 change each row's SourceFile as the sheet says\n\nquillset-cli COMMAND --help describes a command; --version prints the version.\n": [
    "Aufruf: quillset-cli COMMAND [OPTIONS] ...\nÄndert die Dokumentinformationsfelder vieler PDF-Dateien, wie es das Fenster von Quillset tut.\n\nBefehle:\n  show FILE...                     gibt die Felder jeder Datei aus, wie sie gespeichert sind\n  change [FIELDS] FILE|FOLDER|-... ändert die Felder von Dateien, Ordnern, aufgelisteten Pfaden\n  export FILE|FOLDER|-...          gibt die Felder als CSV aus (Spaltennamen von ExifTool)\n  import SHEET.csv                 ändert die SourceFile jeder Zeile, wie die Tabelle es sagt\n\nquillset-cli COMMAND --help beschreibt einen Befehl; --version gibt die Version aus.\n",
    "Utilisation : quillset-cli COMMAND [OPTIONS] ...\nModifie les champs d’informations du document de nombreux fichiers PDF, comme la fenêtre de Quillset.\n\nCommandes :\n  show FILE...                     affiche les champs de chaque fichier tels qu’enregistrés\n  change [FIELDS] FILE|FOLDER|-... modifie les champs de fichiers, de dossiers, de chemins listés\n  export FILE|FOLDER|-...          affiche les champs en CSV (noms de colonnes d’ExifTool)\n  import SHEET.csv                 modifie le SourceFile de chaque ligne comme le dit la feuille\n\nquillset-cli COMMAND --help décrit une commande ; --version affiche la version.\n",
    "Uso: quillset-cli COMMAND [OPTIONS] ...\nCambia los campos de información del documento de muchos archivos PDF, como la ventana de Quillset.\n\nÓrdenes:\n  show FILE...                     muestra los campos de cada archivo tal como están guardados\n  change [FIELDS] FILE|FOLDER|-... cambia los campos de archivos, carpetas, rutas listadas\n  export FILE|FOLDER|-...          muestra los campos como CSV (nombres de columna de ExifTool)\n  import SHEET.csv                 cambia el SourceFile de cada fila como dice la hoja\n\nquillset-cli COMMAND --help describe una orden; --version muestra la versión.\n",
    "Uso: quillset-cli COMMAND [OPTIONS] ...\nAltera os campos de informações do documento de muitos arquivos PDF, como faz a janela do Quillset.\n\nComandos:\n  show FILE...                     mostra os campos de cada arquivo como estão gravados\n  change [FIELDS] FILE|FOLDER|-... altera os campos de arquivos, pastas, caminhos listados\n  export FILE|FOLDER|-...          mostra os campos como CSV (nomes de coluna do ExifTool)\n  import SHEET.csv                 altera o SourceFile de cada linha como a planilha diz\n\nquillset-cli COMMAND --help descreve um comando; --version mostra a versão.\n",
    "用法：quillset-cli COMMAND [OPTIONS] ...\n像 Quillset 窗口一样更改多个 PDF 文件的文档信息字段。\n\n命令：\n  show FILE...                     按存储原样打印每个文件的字段\n  change [FIELDS] FILE|FOLDER|-... 更改文件、文件夹、所列路径的字段\n  export FILE|FOLDER|-...          以 CSV 打印字段（使用 ExifTool 的列名）\n  import SHEET.csv                 按表格所写更改每行的 SourceFile\n\nquillset-cli COMMAND --help 说明某个命令；--version 打印版本。\n"],
"Prints each file's eight fields as stored in the PDF (dates as PDF dates),\nthe XMP values where they differ from them, and what else the file\ncarries, as the window's preview lists it.": [
    "Gibt die acht Felder jeder Datei aus, wie sie im PDF gespeichert sind (Datumsangaben als\nPDF-Datum), die XMP-Werte, wo sie davon abweichen, und was die Datei sonst\nenthält, wie die Vorschau des Fensters es auflistet.",
    "Affiche les huit champs de chaque fichier tels qu’enregistrés dans le PDF (dates au format\nPDF), les valeurs XMP là où elles en diffèrent, et ce que le fichier contient\nd’autre, comme l’aperçu de la fenêtre l’énumère.",
    "Muestra los ocho campos de cada archivo tal como están guardados en el PDF (fechas como\nfechas PDF), los valores XMP donde difieren de ellos y qué más contiene el\narchivo, tal como lo enumera la vista previa de la ventana.",
    "Mostra os oito campos de cada arquivo como estão gravados no PDF (datas como datas PDF),\nos valores XMP onde diferem deles e o que mais o arquivo contém,\ncomo a prévia da janela os lista.",
    "按 PDF 中存储的原样打印每个文件的八个字段（日期为 PDF 日期），\n与之不同的 XMP 值，以及文件中的其他内容，\n与窗口预览所列的一致。"],
"Changes the fields of the files given; folders are walked with their\nsub-folders; - reads paths from standard input, NUL- or newline-separated.\nAn option given an empty text writes an empty value.": [
    "Ändert die Felder der angegebenen Dateien; Ordner werden mit ihren Unterordnern\ndurchlaufen; - liest Pfade von der Standardeingabe, durch NUL oder Zeilenumbruch getrennt.\nEine Option mit leerem Text schreibt einen leeren Wert.",
    "Modifie les champs des fichiers indiqués ; les dossiers sont parcourus avec leurs\nsous-dossiers ; - lit des chemins sur l’entrée standard, séparés par NUL ou par saut de ligne.\nUne option suivie d’un texte vide écrit une valeur vide.",
    "Cambia los campos de los archivos indicados; las carpetas se recorren con sus\nsubcarpetas; - lee rutas de la entrada estándar, separadas por NUL o por saltos de línea.\nUna opción con un texto vacío escribe un valor vacío.",
    "Altera os campos dos arquivos informados; as pastas são percorridas com suas\nsubpastas; - lê caminhos da entrada padrão, separados por NUL ou por quebras de linha.\nUma opção com texto vazio grava um valor vazio.",
    "更改所给文件的字段；文件夹连同其子文件夹一起遍历；\n- 从标准输入读取路径，以 NUL 或换行分隔。\n选项给出空文本时写入空值。"],
"Prints one CSV row per file: SourceFile,Title,Subject,Author,Keywords,\nCreator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).": [
    "Gibt je Datei eine CSV-Zeile aus: SourceFile,Title,Subject,Author,Keywords,\nCreator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).",
    "Affiche une ligne CSV par fichier : SourceFile,Title,Subject,Author,Keywords,\nCreator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).",
    "Muestra una fila CSV por archivo: SourceFile,Title,Subject,Author,Keywords,\nCreator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).",
    "Mostra uma linha CSV por arquivo: SourceFile,Title,Subject,Author,Keywords,\nCreator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).",
    "每个文件打印一行 CSV：SourceFile,Title,Subject,Author,Keywords,\nCreator,Producer,CreateDate,ModifyDate（RFC 4180，UTF-8）。"],
"\nExit status: 0 when every file was changed or had nothing to change (or, for show,\nexport and --dry-run, read),\n1 when some were not (each is named with its reason), 2 for a usage error (nothing\ntouched).\n": [
    "\nRückgabewert: 0, wenn jede Datei geändert wurde oder nichts zu ändern hatte (bei show,\nexport und --dry-run: gelesen wurde),\n1, wenn einige nicht (jede wird mit ihrem Grund genannt), 2 bei einem Aufruffehler\n(nichts angetastet).\n",
    "\nCode de sortie : 0 quand chaque fichier a été modifié ou n’avait rien à modifier (ou, pour\nshow, export et --dry-run, a été lu),\n1 quand certains ne l’ont pas été (chacun est nommé avec sa raison), 2 pour une erreur\nd’utilisation (rien n’est touché).\n",
    "\nEstado de salida: 0 cuando cada archivo se cambió o no tenía nada que cambiar (o, con show,\nexport y --dry-run, se leyó),\n1 cuando algunos no (cada uno se nombra con su motivo), 2 ante un error de uso (no se\ntoca nada).\n",
    "\nStatus de saída: 0 quando cada arquivo foi alterado ou não tinha nada a alterar (ou, para\nshow, export e --dry-run, foi lido),\n1 quando alguns não foram (cada um é citado com o motivo), 2 para um erro de uso (nada\né tocado).\n",
    "\n退出状态：0 表示每个文件都已更改或无需更改（对于 show、export 和 --dry-run，\n表示都已读取），\n1 表示有文件未更改（每个都注明原因），2 表示用法错误（未做任何改动）。\n"],
"Changes each row's SourceFile: an empty cell leaves the field as it is, a\ncell holding only - empties it, one saying what the file holds changes\nnothing. ExifTool's PDF: and XMP: columns are read; others are ignored.": [
    "Ändert die SourceFile jeder Zeile: Eine leere Zelle lässt das Feld, wie es ist, eine\nZelle mit nur - leert es, eine, die sagt, was die Datei schon enthält, ändert\nnichts. Die Spalten PDF: und XMP: von ExifTool werden gelesen, andere übergangen.",
    "Modifie le SourceFile de chaque ligne : une cellule vide laisse le champ tel quel, une\ncellule ne contenant que - le vide, une cellule qui dit ce que le fichier contient déjà\nne change rien. Les colonnes PDF: et XMP: d’ExifTool sont lues ; les autres sont ignorées.",
    "Cambia el SourceFile de cada fila: una celda vacía deja el campo como está, una\ncelda con solo - lo vacía, una que dice lo que el archivo ya tiene no cambia\nnada. Se leen las columnas PDF: y XMP: de ExifTool; las demás se ignoran.",
    "Altera o SourceFile de cada linha: uma célula vazia deixa o campo como está, uma\ncélula só com - o esvazia, uma que diz o que o arquivo já contém não altera\nnada. As colunas PDF: e XMP: do ExifTool são lidas; as outras são ignoradas.",
    "按每行的 SourceFile 更改文件：空单元格保留该字段不变，\n只含 - 的单元格清空该字段，与文件现有内容相同的单元格不做更改。\n读取 ExifTool 的 PDF: 和 XMP: 列；其他列将被忽略。"],
"Sets the %1%2.": ["Setzt das Feld „%1“%2.", "Définit le champ « %1 »%2.", "Establece el campo «%1»%2.", "Define o campo \"%1\"%2.", "设置“%1”字段%2。"],
" (a PDF date, ISO 8601, ExifTool's YYYY:MM:DD HH:MM:SS, the locale's date, now)": [" (ein PDF-Datum, ISO 8601, ExifTools YYYY:MM:DD HH:MM:SS, das Datum des Gebietsschemas, now)", " (une date PDF, ISO 8601, le YYYY:MM:DD HH:MM:SS d’ExifTool, la date des paramètres régionaux, now)", " (una fecha PDF, ISO 8601, el YYYY:MM:DD HH:MM:SS de ExifTool, la fecha de la configuración regional, now)", " (uma data PDF, ISO 8601, o YYYY:MM:DD HH:MM:SS do ExifTool, a data da localidade, now)", "（PDF 日期、ISO 8601、ExifTool 的 YYYY:MM:DD HH:MM:SS、区域设置的日期或 now）"],
"Title": ["Titel", "Titre", "Título", "Título", "标题"],
"Subject": ["Thema", "Sujet", "Asunto", "Assunto", "主题"],
"Author": ["Autor", "Auteur", "Autor", "Autor", "作者"],
"Keywords": ["Stichwörter", "Mots-clés", "Palabras clave", "Palavras-chave", "关键词"],
"Creator": ["Ersteller", "Créateur", "Creador", "Criador", "创建程序"],
"Producer": ["Erzeuger", "Producteur", "Productor", "Produtor", "PDF 生成器"],
"Creation Date": ["Erstellungsdatum", "Date de création", "Fecha de creación", "Data de criação", "创建日期"],
"Modified Date": ["Änderungsdatum", "Date de modification", "Fecha de modificación", "Data de modificação", "修改日期"],
"Describes this command.": ["Beschreibt diesen Befehl.", "Décrit cette commande.", "Describe esta orden.", "Descreve este comando.", "说明此命令。"],
# ---- the run and its closing box
"&Stop": ["Anha&lten", "Arrêt&er", "&Detener", "&Parar", "停止(&S)"],
"Stopping...": ["Wird angehalten...", "Arrêt en cours...", "Deteniendo...", "Parando...", "正在停止..."],
"Stopped.": ["Angehalten.", "Arrêté.", "Detenido.", "Parado.", "已停止。"],
"1 file": ["1 Datei", "1 fichier", "1 archivo", "1 arquivo", "1 个文件"],
"%1 files": ["%1 Dateien", "%1 fichiers", "%1 archivos", "%1 arquivos", "%1 个文件"],
"%1 changed": ["%1 geändert", "%1 modifié(s)", "%1 cambiado(s)", "%1 alterado(s)", "已更改 %1"],
", %1 not changed": [", %1 nicht geändert", ", %1 non modifié(s)", ", %1 sin cambiar", ", %1 não alterado(s)", "，未更改 %1"],
", %1 not begun": [", %1 nicht begonnen", ", %1 non commencé(s)", ", %1 sin empezar", ", %1 não iniciado(s)", "，未开始 %1"],
"Not begun: the run was stopped": ["Nicht begonnen: Der Lauf wurde angehalten", "Non commencé : l’exécution a été arrêtée", "Sin empezar: se detuvo la ejecución", "Não iniciado: a execução foi parada", "未开始：运行已停止"],
"A password is needed, or the one given is wrong": ["Ein Kennwort ist nötig, oder das angegebene ist falsch", "Un mot de passe est requis, ou celui donné est faux", "Se necesita una contraseña, o la indicada es incorrecta", "É preciso uma senha, ou a informada está errada", "需要密码，或所给密码错误"],
"The folder cannot be written": ["Der Ordner ist nicht beschreibbar", "Le dossier n’est pas accessible en écriture", "No se puede escribir en la carpeta", "Não é possível gravar na pasta", "无法写入该文件夹"],
"The file belongs to another user or cannot be written": ["Die Datei gehört einem anderen Benutzer oder ist nicht beschreibbar", "Le fichier appartient à un autre utilisateur ou n’est pas accessible en écriture", "El archivo es de otro usuario o no se puede escribir", "O arquivo pertence a outro usuário ou não pode ser gravado", "该文件属于其他用户或无法写入"],
"Not a PDF, or damaged": ["Kein PDF oder beschädigt", "Pas un PDF, ou endommagé", "No es un PDF o está dañado", "Não é um PDF ou está danificado", "不是 PDF 文件或已损坏"],
"Gone: deleted or moved since it was listed": ["Fehlt: gelöscht oder verschoben, seit sie aufgelistet wurde", "Disparu : supprimé ou déplacé depuis son ajout à la liste", "No está: se borró o se movió después de añadirlo a la lista", "Sumiu: excluído ou movido depois de entrar na lista", "已不存在：列出后已被删除或移动"],
"Changed by another program during the run, so left as it is now": ["Während des Laufs von einem anderen Programm geändert, daher so belassen", "Modifié par un autre programme pendant l’exécution, donc laissé tel quel", "Otro programa lo cambió durante la ejecución, así que se deja como está", "Alterado por outro programa durante a execução, então deixado como está", "运行期间被其他程序更改，因此保持现状"],
"No field is set to change. Rewrite the files anyway?\r\n\r\nEvery field keeps its value; only old copies of the fields, left hidden in a file by its earlier saves, are wiped.": [
    "Kein Feld soll geändert werden. Die Dateien trotzdem neu schreiben?\r\n\r\nJedes Feld behält seinen Wert; nur alte Kopien der Felder, die frühere Speicherungen verborgen in der Datei gelassen haben, werden gelöscht.",
    "Aucun champ n’est à modifier. Réécrire quand même les fichiers ?\r\n\r\nChaque champ garde sa valeur ; seules les anciennes copies des champs, laissées cachées dans le fichier par des enregistrements antérieurs, sont effacées.",
    "No hay ningún campo que cambiar. ¿Reescribir los archivos de todos modos?\r\n\r\nCada campo conserva su valor; solo se borran las copias antiguas de los campos que guardados anteriores dejaron ocultas en el archivo.",
    "Nenhum campo está marcado para alteração. Regravar os arquivos mesmo assim?\r\n\r\nCada campo mantém seu valor; só são apagadas as cópias antigas dos campos, deixadas ocultas no arquivo por gravações anteriores.",
    "没有设置要更改的字段。仍要重写这些文件吗？\r\n\r\n每个字段都保留其值；只会清除先前保存时遗留在文件中的隐藏旧字段副本。"],
"Point at a row to read it alone.": ["Auf eine Zeile zeigen, um sie einzeln zu lesen.", "Pointez une ligne pour la lire seule.", "Señale una fila para leerla sola.", "Aponte para uma linha para lê-la sozinha.", "指向某一行可单独阅读该行。"],
"No program to open folders was found. The sample files are in:\r\n%1": ["Es wurde kein Programm zum Öffnen von Ordnern gefunden. Die Beispieldateien liegen in:\r\n%1", "Aucun programme pour ouvrir les dossiers n’a été trouvé. Les fichiers d’exemple sont dans :\r\n%1", "No se encontró ningún programa para abrir carpetas. Los archivos de ejemplo están en:\r\n%1", "Nenhum programa para abrir pastas foi encontrado. Os arquivos de exemplo estão em:\r\n%1", "未找到可打开文件夹的程序。示例文件位于：\r\n%1"],
}

def decode(raw):
    raw = raw.replace('<byte value="xd"/>', CR)
    return html.unescape(raw)

def encode(text):
    text = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    text = text.replace('"', "&quot;").replace("'", "&apos;")
    return text.replace(CR, '<byte value="xd"/>')

folder = pathlib.Path(__file__).parent
message = re.compile(r'(<source>(.*?)</source>\s*)<translation[^>]*>.*?</translation>', re.S)
for i, lang in enumerate(LANGS):
    path = folder / f"quillset_{lang}.ts"
    text = path.read_text(encoding="utf-8")
    def fill(m):
        wanted = T.get(decode(m.group(2)))
        if not wanted or not wanted[i]:
            return m.group(1) + '<translation type="unfinished"></translation>'
        return m.group(1) + "<translation>" + encode(wanted[i]) + "</translation>"
    path.write_text(message.sub(fill, text), encoding="utf-8")
    done = text.count("<message>")
    print(lang, "unfinished:", message.sub(fill, text).count('type="unfinished"'), "of", done)
